// SPDX-License-Identifier: GPL-3.0-or-later
// The dupe notice on the main window, cell by cell, as the operator types:
// nothing for a call not worked, the loud DUPE line for the band and Field
// Day mode of Frequency/Mode, the quieter line for other band/modes, the line
// following a band/mode chosen anew, cleared when the call box is emptied or
// the contact recorded; the own contacts in the index as they are recorded;
// the club's word and the clock on the line, under the call's notice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/club_session.h"
#include "core/contact_line.h"
#include "log/dupe_notices.h"
#include "log/log_procedures.h"
#include "log/logbook.h"
#include "log/own_contacts_index.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

// A fixed reading of the monotonic clock `ahead` of the steady clock now.
// The timers set while the program started read the steady clock, which
// counts from the machine's boot: a fixed time in the test could lie
// before them on a machine up for a few hours, and their time never come.
std::function<std::chrono::milliseconds()> SteadyClockAhead(std::chrono::milliseconds ahead) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return [at = now + ahead] { return at; };
}

// Client cell (r, c) is screen cell (r + 2, c + 3); the notice is client row 9 from column 1.
constexpr int kNoticeRow = 9 + 2, kNoticeCol = 1 + 3;
constexpr std::uint8_t kLoud = Attr(4, 15), kQuiet = Attr(3, 0);

class ClubNotice : public ::testing::Test {
protected:
    void SetUp() override {
        f.Clock().Set({2026, 6, 27}, {15, 0, 0, 0});
        f.Start();
        const StationId b = index.Station("b");
        const std::vector<std::string> atB = {
            ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m SSB", "Y"),
            ContactLine("K9XYZ", "1D", "13:00:00 06-27-2026", "40m CW", "Y")};
        index.Replace(b, std::vector<std::string_view>(atB.begin(), atB.end()));
        notices = std::make_unique<DupeNotices>(f.Form(), index, f.Prog().Notice(), kNoticeWidth);
        own = std::make_unique<OwnContactsIndex>(f.Prog().Contacts(), index, index.Station("own"),
                                                 [this] { notices->Refresh(); });
        notices->Bind();
        f.Get<TextBox>("Text4").SetText("20m VOICE");
    }
    void Type(const std::string& keys) {
        f.Backend().Type(keys);
        f.Run();
    }
    std::string Line() { return f.Screen().RowText(kNoticeRow, kNoticeCol, kNoticeWidth); }
    std::uint8_t Colour() { return f.Screen().At(kNoticeRow, kNoticeCol).attr; }
    static std::string Padded(std::string text) {
        text.resize(kNoticeWidth, ' ');
        return text;
    }

    ProgramFixture f;
    DupeIndex index;
    std::unique_ptr<OwnContactsIndex> own;
    std::unique_ptr<DupeNotices> notices;
};

TEST_F(ClubNotice, FollowsEveryKeyInTheCallBoxAndTheBandModeChosen) {
    const std::string before = f.Screen().RowText(kNoticeRow);
    Type("w1");
    EXPECT_EQ(f.Screen().RowText(kNoticeRow), before);  // nothing worked: no notice
    Type("a");  // from the third character, the club's calls that hold it
    EXPECT_EQ(Line(), Padded("W1A: W1AW"));
    EXPECT_EQ(Colour(), kQuiet);
    Type("w");
    EXPECT_EQ(Line(), Padded("DUPE W1AW 20m SSB: b 14:05 06-27"));
    EXPECT_EQ(Colour(), kLoud);
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());

    // Another band/mode: the quieter line, and back.
    f.Get<TextBox>("Text4").SetText("15m CW");
    f.Run();
    EXPECT_EQ(Line(), Padded("W1AW sent 3A CT (b), worked 20m SSB (b)"));
    EXPECT_EQ(Colour(), kQuiet);
    f.Get<TextBox>("Text4").SetText("20m VOICE");
    f.Run();
    EXPECT_EQ(Colour(), kLoud);

    // The call box emptied: the line goes.
    Type("\b\b\b\b");
    EXPECT_EQ(f.Screen().RowText(kNoticeRow), before);
}

TEST_F(ClubNotice, ARecordedContactClearsTheLineAndIsADupeFromThenOn) {
    Type("K1ABC\r2B CT\r");  // the time is stamped; the pick list opens
    EXPECT_EQ(f.Screen().RowText(kNoticeRow, kNoticeCol, 4), "    ");
    f.Backend().Press(Key::Enter);  // keep 20m VOICE
    Type("y\r");
    EXPECT_EQ(f.Prog().Contacts().Count(), 1);
    EXPECT_EQ(f.Get<TextBox>("Text1").Text(), "");
    EXPECT_FALSE(f.Get<Notice>("Notice").Shown());
    Type("k1abc");
    EXPECT_EQ(Line(), Padded("DUPE K1ABC 20m VOICE: own 15:00 06-27"));
    // A Delete takes it out again.
    f.Prog().Contacts().Remove(0);
    f.Run();
    EXPECT_FALSE(f.Get<Notice>("Notice").Shown());
}

// With the exchange filled: Enter from Call into an empty Exchange box puts
// there what the call sent, selected, so that typing replaces it; an exchange
// typed already stays, and so does an empty box for a call with no history or
// with the setting off.
TEST_F(ClubNotice, EnterFromCallFillsAnEmptyExchangeBoxWithTheCallsHistory) {
    struct Case {
        bool fill;
        const char* call;
        const char* typedFirst;  // in the Exchange box before Enter from Call
        const char* filled;      // the Exchange box once there
        bool selected;
    };
    const std::vector<Case> cases = {
        {true, "w1aw", "", "3A CT", true}, {true, "k9xyz", "", "1D", true},
        {true, "w1aw", "2F", "2F", false}, {true, "n0new", "", "", false},
        {false, "w1aw", "", "", false},
    };
    TextBox& exchange = f.Get<TextBox>("Text2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + std::string(c.fill ? " filled" : " off") + " " + c.typedFirst);
        notices->FillExchange(c.fill);
        exchange.SetText(c.typedFirst);
        f.Get<TextBox>("Text1").SetFocus();
        Type(c.call + std::string("\r"));
        EXPECT_TRUE(exchange.HasFocus());
        EXPECT_EQ(exchange.Text(), c.filled);
        EXPECT_EQ(exchange.Selected(), c.selected);
        if (c.selected) {
            Type("2b");
            EXPECT_EQ(exchange.Text(), "2b");  // the first key replaced it all
        }
        exchange.SetText("");
        f.Get<TextBox>("Text1").SetText("");
    }
}

TEST_F(ClubNotice, TheClubsWordAndTheClockGiveWayToTheCallsNotice) {
    NoticeLine& line = f.Prog().Notice();
    line.Set(NoticeSlot::event, "station c skipped: not a log");
    EXPECT_EQ(Line(), Padded("station c skipped: not a log"));
    EXPECT_EQ(Colour(), kQuiet);
    line.Set(NoticeSlot::clock, "CLOCK: this laptop 2 h 0 min ahead of a, b", true);
    EXPECT_EQ(Line(), Padded("CLOCK: this laptop 2 h 0 min ahead of a, b"));
    EXPECT_EQ(Colour(), kLoud);
    Type("K9XYZ");
    EXPECT_EQ(Line(), Padded("K9XYZ sent 1D (b), worked 40m CW (b)"));
    Type("\b\b\b\b\b");
    EXPECT_EQ(Colour(), kLoud);
    line.Clear(NoticeSlot::clock);
    EXPECT_EQ(Line(), Padded("station c skipped: not a log"));
}

TEST(ClubNews, SeveralStationsSkippedAtOnceAreNamedTogether) {
    using Kind = ClubNews::Kind;
    EXPECT_EQ(NoticeText({{Kind::stationSkipped, "b", "not a log"}}, kNoticeWidth),
              "station b skipped: not a log");
    EXPECT_EQ(
        NoticeText({{Kind::stationSkipped, "fifo", "a FIFO (named pipe)"},
                    {Kind::conflictCopy, "", "quorvex.sync-conflict-20260627-140506-ABCDEFG.log"},
                    {Kind::stationSkipped, "sparse", "2048 MiB, too large"}},
                   kNoticeWidth),
        "CONFLICT COPY 20260627-140506-ABCDEFG.log; skipped: fifo, sparse");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The own log as a link into another station's folder: refused before the
// terminal, and that station's log is left as it was.
TEST(ClubSessionOpen, AnOwnLogLinkedIntoAnotherStationsFolderIsRefused) {
    testing::TempDir club;
    std::filesystem::create_directories(club.File("a"));
    std::filesystem::create_directories(club.File("b"));
    testing::WriteFile(club.File("b/quorvex.log"), "B's log\r\n");
    std::filesystem::create_symlink("../b/quorvex.log", club.File("a/quorvex.log"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(club.File("a"));
    auto refused = ClubSession::Open(ClubChoice{"..", false, false, "tent-1"});
    const bool markLeft = std::filesystem::exists("quorvex.laptop");
    std::filesystem::remove("quorvex.log");
    const bool allowed = ClubSession::Open(ClubChoice{"..", false, false, "tent-1"}).ok();
    std::filesystem::current_path(before);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("in station b's folder"), std::string::npos) << refused.error();
    EXPECT_FALSE(markLeft);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(testing::ReadFile(club.File("b/quorvex.log")), "B's log\r\n");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The spare's take-over reaches this laptop's folder while it runs: the very
// next look at the folder stops every write, and Record says who
// holds the station and how to take it back, with the log left as it was.
TEST(ClubSessionStop, AMarkThatOutranksThisRunStopsRecordAtOnce) {
    testing::TempDir club;
    std::filesystem::create_directories(club.File("b"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(club.File("b"));
    ProgramFixture f;
    f.Clock().Set({2026, 6, 27}, {15, 0, 0, 0});
    f.Dir().Write(
        "quorvex.log",
        "\"" + ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m SSB", "Y") + "\"\r\n");
    f.Start();
    auto opened = ClubSession::Open(ClubChoice{"..", false, false, "tent-b"});
    ASSERT_TRUE(opened.ok());
    std::unique_ptr<ClubSession> session = std::move(opened.value());
    session->Attach(f.Kit(), f.Form(), f.Prog().Book(), f.Prog().Notice());
    const std::string logBefore = f.Dir().Read("quorvex.log");
    EXPECT_TRUE(f.Prog().Log().Stopped().empty());

    StationMark spare{
        "tent-d", WallClockSeconds(), WallClockSeconds(), "UTC", 0, "run-d", "boot-d", 1, 5};
    ASSERT_TRUE(WriteStationMark(".", spare).ok());
    ASSERT_GE(session->WatchFd(), 0);
    f.Backend().Fire(session->WatchFd());
    f.Run();
    std::filesystem::current_path(before);
    EXPECT_EQ(f.Prog().Log().Stopped().rfind("station b is held by tent-d since ", 0), 0u)
        << f.Prog().Log().Stopped();

    f.Backend().Type("K1ABC\r2B\r ");
    f.Backend().Press(Key::Home);
    f.Backend().Type("\ry\r");
    bool boxShown = false;
    int looks = 0;
    f.Backend().SetFallback([&]() -> std::optional<Event> {
        if (boxShown || ++looks > 20) return std::nullopt;
        std::string screen;
        for (int row = 0; row < 25; ++row) screen += f.Screen().RowText(row) + "\n";
        boxShown = screen.find("STOP:") != std::string::npos &&
                   screen.find("held by tent-d") != std::string::npos &&
                   screen.find("--take-over") != std::string::npos;
        return Event::Of(Key::Enter);
    });
    f.Run();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(f.Prog().Contacts().Count(), 1);
    EXPECT_EQ(f.Dir().Read("quorvex.log"), logBefore);
    // The spare's mark stays as it came.
    EXPECT_EQ(ReadStationMark(club.File("b"))->mark.laptop, "tent-d");
    session.reset();
    EXPECT_EQ(ReadStationMark(club.File("b"))->mark.laptop, "tent-d");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The station's writer takes a conflict copy of its log in as it starts.
TEST(ClubSessionMerge, TheWriterMergesAConflictCopyOfItsLogAndSaysHowManyCameIn) {
    testing::TempDir club;
    std::filesystem::create_directories(club.File("b"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(club.File("b"));
    const std::string a = ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m SSB", "Y");
    const std::string b = ContactLine("K1ABC", "2B", "14:06:07 06-27-2026", "20m SSB", "Y");
    const std::string c = ContactLine("N2XYZ", "1D", "14:07:07 06-27-2026", "20m SSB", "Y");
    const std::string copy = "quorvex.sync-conflict-20260627-140506-ABCDEFG.log";
    ProgramFixture f;
    f.Clock().Set({2026, 6, 27}, {15, 0, 0, 0});
    f.Dir().Write("quorvex.log", "\"" + a + "\"\r\n\"" + c + "\"\r\n");
    testing::WriteFile(copy, "\"" + a + "\"\r\n\"" + b + "\"\r\n");
    f.Start();
    auto opened = ClubSession::Open(ClubChoice{"..", false, false, "tent-b"});
    ASSERT_TRUE(opened.ok());
    std::unique_ptr<ClubSession> session = std::move(opened.value());
    // The fixture's log stands for the own one: the copy lies beside it.
    std::filesystem::rename(copy, f.Dir().File(copy));
    std::filesystem::current_path(f.Dir().Path());
    session->Attach(f.Kit(), f.Form(), f.Prog().Book(), f.Prog().Notice());
    const std::string notice = f.Screen().RowText(11, 4, 41);
    std::filesystem::current_path(before);
    EXPECT_EQ(f.Dir().Read("quorvex.log"), "\"" + a + "\"\r\n\"" + b + "\"\r\n\"" + c + "\"\r\n");
    EXPECT_EQ(f.Prog().Contacts().Count(), 3);
    EXPECT_FALSE(std::filesystem::exists(f.Dir().File(copy)));
    EXPECT_TRUE(std::filesystem::exists(f.Dir().File(copy + ".merged")));
    EXPECT_EQ(notice.substr(0, 41), "MERGED 20260627-140506-ABCDEFG.log: 1 ent");

    // Syncthing brings another version of the log and a copy with nothing
    // new: the store takes in the log as the merge read it, and a Delete's
    // rewrite keeps the entry it brought.
    const std::string d = ContactLine("W9NEW", "1D", "14:08:07 06-27-2026", "20m SSB", "Y");
    f.Dir().Write("quorvex.log",
                  "\"" + a + "\"\r\n\"" + b + "\"\r\n\"" + c + "\"\r\n\"" + d + "\"\r\n");
    f.Dir().Write(copy, "\"" + a + "\"\r\n");
    std::filesystem::current_path(f.Dir().Path());
    f.Kit().SetMonotonicClock(SteadyClockAhead(std::chrono::milliseconds(10'000'000)));
    f.Run();
    std::filesystem::current_path(before);
    EXPECT_EQ(f.Prog().Contacts().Count(), 4);
    ASSERT_TRUE(f.Prog().Book().Delete(0).ok());
    EXPECT_NE(f.Dir().Read("quorvex.log").find("W9NEW"), std::string::npos);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// This laptop's own mark, left by a run killed here, while its Syncthing
// cannot tell that the club has been in touch since: the operator is asked
// before anything is written, and No ends the program with the mark and
// the log as they were; Yes takes the station back.
TEST(ClubSessionLeftover, ALeftoverMarkIsTakenBackOnlyAfterTheOperatorIsAsked) {
    for (const bool yes : {false, true}) {
        testing::TempDir club;
        std::filesystem::create_directories(club.File("b"));
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(club.File("b"));
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        const std::int64_t now = WallClockSeconds();
        const StationMark leftover{"tent-b",     now - 600,    now - 30, "UTC", 0,
                                   "run-killed", ThisBootId(), child,    1};
        ASSERT_TRUE(WriteStationMark(".", leftover).ok());
        ProgramFixture f;
        f.Start();
        f.Kit().SetMonotonicClock(SteadyClockAhead(std::chrono::milliseconds(1'000'000)));
        std::string asked;
        ClubChoice choice{"..", false, false, "tent-b"};
        choice.askClub = [&](const std::string&) {
            asked = "asked";
            return ClubContact{false, "Syncthing on this laptop does not answer"};
        };
        auto opened = ClubSession::Open(choice);
        ASSERT_TRUE(opened.ok());
        std::unique_ptr<ClubSession> session = std::move(opened.value());
        EXPECT_EQ(ReadStationMark(".")->mark.run, "run-killed");
        session->Attach(f.Kit(), f.Form(), f.Prog().Book(), f.Prog().Notice());
        EXPECT_FALSE(f.Prog().Log().Stopped().empty());
        std::string box;
        f.Backend().SetFallback([&]() -> std::optional<Event> {
            if (!box.empty()) return std::nullopt;
            for (int row = 0; row < 25; ++row) box += f.Screen().RowText(row) + "\n";
            return Event::Of(yes ? Key::Enter : Key::Escape);
        });
        f.Kit().SetMonotonicClock(SteadyClockAhead(std::chrono::milliseconds(2'000'000)));
        f.Run();
        const auto mark = ReadStationMark(".");
        session.reset();
        std::filesystem::current_path(before);
        EXPECT_EQ(asked, "asked");
        EXPECT_NE(box.find("may have taken the station"), std::string::npos) << box;
        EXPECT_NE(box.find("does not answer"), std::string::npos) << box;
        ASSERT_TRUE(mark.has_value());
        EXPECT_EQ(mark->mark.run == "run-killed", !yes) << yes;
        EXPECT_EQ(f.Prog().Log().Stopped().empty(), yes) << yes;
    }
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// What this laptop's Syncthing is asked: the folder found by its path in the
// configuration, asked on 127.0.0.1 only; up to date only when idle with
// nothing to fetch and in touch with another laptop.
TEST(SyncthingStatus, TheFolderIsFoundByItsPathAndAskedOnThisLaptopAlone) {
    testing::TempDir home;
    std::filesystem::create_directories(home.File("FieldDay"));
    const auto config = [&](const std::string& gui, const std::string& path) {
        return "<configuration>\n  <folder id=\"other\" path=\"/elsewhere\"></folder>\n"
               "  <folder id=\"fd 1\" label=\"FieldDay\" path=\"" +
               path + "\" type=\"sendreceive\">\n  </folder>\n  " + gui +
               "\n    <address>127.0.0.1:8384</address>\n    <apikey>KEY</apikey>\n  </gui>\n"
               "</configuration>\n";
    };
    const std::string club = home.File("FieldDay/../FieldDay");
    auto found = SyncthingAccessFrom(config("<gui enabled=\"true\" tls=\"false\">", "~/FieldDay"),
                                     club, home.path());
    ASSERT_TRUE(found.access.has_value()) << found.why;
    EXPECT_EQ(found.access->folderId, "fd 1");
    EXPECT_EQ(found.access->port, 8384);
    EXPECT_EQ(found.access->apiKey, "KEY");
    EXPECT_FALSE(
        SyncthingAccessFrom(config("<gui tls=\"true\">", "~/FieldDay"), club, home.path()).access);
    EXPECT_FALSE(SyncthingAccessFrom(config("<gui>", "/somewhere/else"), club, home.path()).access);
    std::string remote = config("<gui>", "~/FieldDay");
    remote.replace(remote.find("127.0.0.1"), 9, "192.0.2.7");
    EXPECT_FALSE(SyncthingAccessFrom(remote, club, home.path()).access);

    const std::string idle = "{\n  \"needTotalItems\": 0,\n  \"state\": \"idle\"\n}";
    const std::string pulling = "{\"needTotalItems\": 3, \"state\": \"syncing\"}";
    const std::string inTouch = "{\"connections\": {\"ID\": {\"connected\": true}}}";
    const std::string alone = "{\"connections\": {\"ID\": {\"connected\": false}}}";
    EXPECT_TRUE(InTouchAndUpToDate(idle, inTouch));
    EXPECT_FALSE(InTouchAndUpToDate(idle, alone));
    EXPECT_FALSE(InTouchAndUpToDate(pulling, inTouch));
    EXPECT_FALSE(InTouchAndUpToDate("{\"needTotalItems\": 10, \"state\": \"idle\"}", inTouch));
}

}  // namespace
}  // namespace qx
