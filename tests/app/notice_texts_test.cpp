// SPDX-License-Identifier: GPL-3.0-or-later
// Every notice of the notice line at its longest: each says its whole message
// in the row. The longest variable parts (a port, a path, a station's name,
// a list of stations or band/modes) are cut on purpose, with the cut mark or
// "+N more"; what the line cuts in the last resort keeps its head and its end.
// (The clock's list of stations is counted where the clock composes it: see
// the clock's table of cases.)
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/rig/rig_follower.h"
#include "app/rig/rig_news.h"
#include "core/contact_line.h"
#include "log/club/band_presence.h"
#include "log/club/club_news.h"
#include "log/club/dupe_notice.h"
#include "log/entry_checks.h"
#include "log/log_messages.h"
#include "log/notice_line.h"
#include "log/wsjtx/wsjtx_intake.h"
#include "log/wsjtx/wsjtx_listener.h"
#include "platform/forms/notice.h"
#include "platform/text/fit_text.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

// A folder name as long as a file system allows, telling itself apart at its end.
const std::string kLongStation = std::string(240, 'n') + "-tent";
// 64 characters, with an ending of its own, so that a cut in the middle can be told from one at
// the end.
const std::string kLongLaptop = std::string(60, 'l') + "-top";

// One row of the table in the first test. The parts are looked for separately, which leaves open
// how many characters of a long name survive around the mark.
struct Said {
    const char* what;
    std::string text;                // as the feature hands it to the line
    std::vector<std::string> parts;  // what the line must still show
    bool whole;                      // the feature fitted it: the line shows it as it is
};

// The same contact five times at one station: the notice describes one and counts the others as
// "+4". The log has 1.25m VOICE and the question is about 1.25m SSB, so this also needs SSB to
// count as voice.
std::string DupeAtItsLongest() {
    DupeIndex index;
    const StationId station = index.Station(kLongStation);
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(
            ContactLine("VE3ABCDEF", "3A CT", "14:05:07 06-27-2026", "1.25m VOICE", "Y"));
    // The index is handed views into the lines, so the strings have to be alive during the call.
    index.Replace(station, std::vector<std::string_view>(lines.begin(), lines.end()));
    return ComposeDupeNotice(index, "VE3ABCDEF", "1.25m SSB", kNoticeWidth).text;
}

// The call is in the logs on ten band/modes at three stations, but on 20m in CW alone. Asking
// about 20m SSB is therefore no dupe, and the notice lists where the call was worked, ending in a
// count of what did not fit.
std::string WorkedEverywhere() {
    DupeIndex index;
    std::vector<std::string> lines;
    for (const char* bandMode : {"160m CW", "80m CW", "40m CW", "20m CW", "15m CW", "10m CW",
                                 "6m CW", "2m CW", "70cm CW", "1.25m DATA"})
        lines.push_back(ContactLine("VE3ABCDEF", "3A CT", "14:05:07 06-27-2026", bandMode, "Y"));
    for (const std::string& name :
         {kLongStation, std::string("b"), std::string("c") + kLongStation}) {
        const StationId station = index.Station(name);
        index.Replace(station, std::vector<std::string_view>(lines.begin(), lines.end()));
    }
    return ComposeDupeNotice(index, "VE3ABCDEF", "20m SSB", kNoticeWidth).text;
}

// Builds the error a taken port would give, without opening a socket. The test passes 65535, the
// highest port and so one of the longest to write.
std::string PortInUse(std::uint16_t port) {
    wsjtx::ListenError error;
    error.where.port = port;
    error.step = "bind";
    error.error = EADDRINUSE;
    return error.Notice();
}

// Two stations of long names on the band with the longest band/mode, each
// with an operator, for hours.
std::string BandSharedAtItsLongest() {
    // The times are in seconds before one fixed moment, 100'000, so the result does not depend on
    // the real clock. On the band since 7500 seconds ago is 2 h 5 min, the figure the test looks
    // for, and the last contact was a minute ago.
    auto on = [](const std::string& station) {
        StationMark mark;
        mark.laptop = "tent";
        mark.clock = 100'000;
        mark.bandMode = "1.25m VOICE";
        mark.bandModeSince = 100'000 - 7500;
        mark.operatorCall = "VE3ABCDEF";
        mark.lastContact = 100'000 - 60;
        return PresenceOf(station, {mark, 100'000}, false, 100'000);
    };
    // This station is "a", and the other two share its band/mode. The line has room for the first
    // of them, so the second is counted as "+1 more".
    return ComposeBandMapNotices(on("a"), {on(kLongStation), on("b")}, "3A", 3, kNoticeWidth)
        .shared;
}

// Runs the features' own composing code where it can and shows each result on a real window. When
// a notice's wording changes, its row has to change with it.
TEST(NoticeTexts, EveryNoticeAtItsLongestSaysItsMessageInTheRow) {
    using Kind = ClubNews::Kind;
    // Twelve names, station-0 to station-11: too many for the row, so the list must end in a
    // count, or, where nothing fitted it, be cut in the middle by the line.
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("station-" + std::to_string(i));
    std::vector<ClubNews> skippedMany;
    for (const std::string& name : many)
        skippedMany.push_back({Kind::stationSkipped, name, "not a log"});

    // Rows marked true are texts that must already fit when they reach the line. The two marked
    // false are put together here without regard to the width, so that the line has to cut them
    // itself. In the conflict copy's row, the notice drops the front of the file's name,
    // "quorvex.sync-conflict-", and keeps the date, time and ending that tell copies apart.
    const std::vector<Said> cases = {
        {"dupe",
         DupeAtItsLongest(),
         {"DUPE VE3ABCDEF 1.25m VOICE: ", "~", "-tent 14:05 06-27 +4"},
         true},
        {"worked", WorkedEverywhere(), {"VE3ABCDEF worked 160m CW (", "~", " more"}, true},
        {"skipped",
         NoticeText({{Kind::stationSkipped, kLongStation, "unreadable, Permission denied"}},
                    kNoticeWidth),
         {"station nnnnnnn", "~", "-tent skipped: unreadable, Permission denied"},
         true},
        {"skipped many",
         NoticeText(skippedMany, kNoticeWidth),
         {"skipped: station-0, ", " more"},
         true},
        {"skipped and a copy",
         NoticeText({{Kind::conflictCopy, "", "quorvex.sync-conflict-20260627-140506-ABCDEFG.log"},
                     {Kind::stationSkipped, kLongStation, "a FIFO (named pipe)"},
                     {Kind::stationSkipped, "b", "a FIFO (named pipe)"}},
                    kNoticeWidth),
         {"CONFLICT COPY 20260627-140506-ABCDEFG.log; skipped: nnnnnnn", "-tent, b"},
         true},
        {"took over",
         NoticeText({{Kind::tookOver, kLongStation, kLongLaptop}}, kNoticeWidth),
         {"took nnnnnnn", "-tent over from llll", "-top"},
         true},
        {"not watched",
         NoticeText({{Kind::stationNotWatched, kLongStation, "No space left on device"}},
                    kNoticeWidth),
         {"station ", "~", "-tent unwatched: raise fs.inotify.max_user_watches"},
         true},
        {"STOP",
         "STOP: " + kLongLaptop + " took station " + kLongStation + " over",
         {"STOP: llllll", "~", "-tent over"},
         false},
        {"a list no feature fitted (the last resort)",
         "CLOCK: this laptop 2 h 0 min ahead of " + JoinWithin(many, 200),
         {"CLOCK: this laptop 2 h 0 min ahead of station-0", "~", "station-11"},
         false},
        {"CLOCK (example)",
         "CLOCK: this laptop 2 h 0 min ahead of a, b",
         {"CLOCK: this laptop 2 h 0 min ahead of a, b"},
         true},
        {"WSJT-X",
         "WSJT-X: VE3ABCDEF NOT logged: 1296.123456 MHz",
         {"WSJT-X: VE3ABCDEF NOT logged: 1296.123456 MHz"},
         true},
        {"WSJT-X port", PortInUse(65535), {"WSJT-X NOT heard: port 65535 in use"}, true},
        {"WSJT-X logged",
         wsjtx::LoggedNotice({"", "VE3ABCDEF", "", "1.25m VOICE"}),
         {"WSJT-X: logged VE3ABCDEF, 1.25m VOICE"},
         true},
        {"WSJT-X not written",
         wsjtx::NotWrittenNotice({"", "VE3ABCDEF", "", "1.25m VOICE"}, "Read-only file system"),
         {"NOT logged VE3ABCDEF: Read-only file system"},
         true},
        {"log read again", kLogReadAgain, {kLogReadAgain}, true},
        {"section",
         EntryCheckText("K1ABC", true, "3A " + std::string(40, 'X') + "A", false),
         {"section XXXXXXXXXXXXXXX~? no section is near it"},
         true},
        {"nearest sections",
         EntryCheckText("K1ABC", true, "3A C", true),
         {"section C? CT CO"},
         true},
        {"call",
         EntryCheckText(std::string(40, 'W') + "-", true, "", false),
         {"call WWWWWWWWWWWWWWW~? no call sign has \"-\""},
         true},
        {"band shared",
         BandSharedAtItsLongest(),
         {"1.25m VOICE also at nnnnnnnn", "~", "-tent, VE3ABCDEF, 2 h 5 min +1 more"},
         true},
        {"class exceeded",
         "20 stations on the air; 19A allows 19",
         {"20 stations on the air; 19A allows 19"},
         true},
    };
    // One program serves all the rows: each Set replaces the text of the same slot, so no row sees
    // the one before it.
    ProgramFixture f;
    f.Start();
    NoticeLine& line = f.Prog().Notice();
    const Notice& notice = f.Get<Notice>("Notice");
    for (const Said& c : cases) {
        line.Set(NoticeSlot::event, c.text);
        // A reference to the control's own text, so it is read after Set and belongs to this row
        // alone.
        const std::string& shown = notice.Text();
        EXPECT_LE(shown.size(), kNoticeWidth) << c.what << ": " << shown;
        // On two bools, less-or-equal reads as "implies": a text that fits the row must be marked
        // whole. A row marked false whose text has become short enough fails here, since it would
        // no longer test the cut. The opposite mistake, a text too long but marked whole, fails
        // the two checks around this one: what is shown must be no wider than the row and equal to
        // the text.
        EXPECT_LE(c.text.size() <= kNoticeWidth, c.whole) << c.what << " fits whole: " << c.text;
        if (c.whole) {
            EXPECT_EQ(shown, c.text) << c.what;
        }
        // The parts may stand anywhere in the row and their order is not checked; a "~" among them
        // proves that a cut was marked.
        for (const std::string& part : c.parts)
            EXPECT_NE(shown.find(part), std::string::npos)
                << c.what << ": no \"" << part << "\" in " << shown;
        // What the line shows on screen is what it holds: no cell is lost.
        EXPECT_EQ(f.Screen().RowText(11, 4, static_cast<int>(shown.size())), shown) << c.what;
    }
}

// The radio's notices name it whole when its name fits, and keep the port's
// end and the words when it does not.
TEST(NoticeTexts, TheRadioIsNamedWithItsPortWhole) {
    // Goes from a reading to the text on the window, unlike the next test, which checks the words
    // without one.
    struct Case {
        std::string rig;
        RigReading reading;
        std::vector<std::string> parts;
    };
    // The words "radio on " belong to the name as the follower is given it, so they count towards
    // the width too.
    const std::string path =
        "radio on "
        "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0";
    // The first name fits and appears whole. The second and third are cut in the middle, which
    // keeps the port number or the end of the device path, the part that tells two radios or
    // adapters apart. In the last row the radio does answer, at 432.1 MHz, but with a mode the log
    // has no name for; there the mode is what gets shortened.
    const std::vector<Case> cases = {
        {"rigctld 127.0.0.1:31561",
         {.answering = false, .problem = RigProblem::garbledReply},
         {"Garbled reply from rigctld 127.0.0.1:31561"}},
        {"rigctld radio-shack.field-day.example.org:31561",
         {.answering = false, .problem = RigProblem::badSettings},
         {"Bad model, port or speed: rigctld radio-shack.field-", "~", "ample.org:31561"}},
        {path,
         {.answering = false, .problem = RigProblem::badSettings},
         {"Bad model, port or speed: radio on /dev/", "~", "-if00-port0"}},
        {path,
         {.answering = true, .hz = 432100000, .mode = "PKTUSB-SOMETHING-LONG"},
         {"Radio ", " PKTUSB-SOME~: no log mode"}},
    };
    // A new program and follower for each row, so a notice or a reading left from the row before
    // cannot pass for this one's.
    for (const Case& c : cases) {
        ProgramFixture f;
        f.Start();
        RigFollower rig(f.Form(), f.Prog().Notice(), c.rig);
        // The reading is handed over directly, so neither a radio nor rigctld has to be running.
        rig.Take(c.reading);
        const std::string& shown = f.Get<Notice>("Notice").Text();
        EXPECT_LE(shown.size(), kNoticeWidth) << shown;
        for (const std::string& part : c.parts)
            EXPECT_NE(shown.find(part), std::string::npos) << "no \"" << part << "\" in " << shown;
    }
}

// The radio module says why in a RigProblem; the words for each are the ones
// the operator has always read.
TEST(NoticeTexts, EachRadioProblemHasItsWords) {
    // Short enough that no text below is cut, so whole texts can be compared.
    const std::string rig = "rigctld 127.0.0.1:4532";
    // The error number matters in the last row alone, where 17 must turn up in the words; the
    // others leave it at 0. A new RigProblem needs a row here to have its words checked.
    const struct {
        RigProblem problem;
        int hamlibError;
        std::string text;
    } cases[] = {
        {RigProblem::noAnswer, 0, "No answer from " + rig},
        {RigProblem::cannotReach, 0, "Cannot reach " + rig},
        {RigProblem::garbledReply, 0, "Garbled reply from " + rig},
        {RigProblem::refused, 0, "Refused by " + rig},
        {RigProblem::badSettings, 0, "Bad model, port or speed: " + rig},
        {RigProblem::noReading, 0, "No reading from " + rig},
        {RigProblem::switchedOff, 0, "Switched off: " + rig},
        {RigProblem::unknownModel, 0, "Hamlib knows no model of " + rig},
        {RigProblem::hamlibError, 17, "Hamlib error 17 from " + rig},
    };
    for (const auto& c : cases) {
        // The reading first becomes a piece of news and then words, the same two steps for every
        // problem.
        const RigReading reading{
            .answering = false, .problem = c.problem, .hamlibError = c.hamlibError};
        EXPECT_EQ(NoticeText(RigNews::Of(reading), rig), c.text);
    }
    // These two kinds of news do not come from a problem, so they are built by hand instead of
    // from a reading.
    EXPECT_EQ(NoticeText({.kind = RigNews::Kind::lookingFor}, rig), "Looking for " + rig);
    // The frequency is given in Hz and shown in MHz with three decimals: 5'000'000 becomes 5.000.
    // This text does not name the radio, although the name is passed in.
    EXPECT_EQ(NoticeText({.kind = RigNews::Kind::offTheBands, .hz = 5'000'000}, rig),
              "Radio 5.000 MHz: no band of the list");
}

}  // namespace
}  // namespace qx
