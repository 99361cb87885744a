// SPDX-License-Identifier: GPL-3.0-or-later
// Contact entry on the whole program: the keys an operator types, from the
// call sign to the Record button, the boxes, the pick list, the focus, the
// beeps, the contact list and the bytes of the log file; recording against a
// full or read-only disk, and a process killed during a burst of contacts.
#include "log/contact_entry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "tests/log/log_fixtures.h"
#include "tests/log/log_window_fixture.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::BoxRecorder;
using testing::Entries;
using testing::FocusName;
using testing::OnePageOfLines;
using testing::ProgramFixture;
using testing::TmpfsMount;

// Client cell (r, c) is screen cell (r + 2, c + 3).
constexpr int kRow = 2, kCol = 3;
// The middle of the Record button on the screen.
constexpr int kRecordRow = kRow + 6, kRecordCol = kCol + 34;
// Index of "20m CW" and "40m SSB" in the band/mode table.
constexpr int k20mCW = 17, k40mSSB = 10;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

class Entry {
public:
    explicit Entry(ProgramFixture& f) : f_(f) {}

    void Keys(std::string_view keys) {
        f_.Backend().Type(keys);
        f_.Run();
    }
    void Press(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) f_.Backend().Press(key);
        f_.Run();
    }
    // Moves the pick list's selection from none to entry `index`.
    void PickFromNone(int index) { Press(Key::Down, index + 1); }

    TextBox& Box(const char* name) { return f_.Get<TextBox>(name); }
    const std::string& Text(const char* name) { return Box(name).Text(); }
    ListBox& List1() { return f_.Get<ListBox>("List1"); }
    ListBox& List2() { return f_.Get<ListBox>("List2"); }
    std::string Focus() { return FocusName(f_.Main()); }
    // The pick list and its hint are shown and hidden together.
    bool PickListOpen() {
        const bool list = List2().Shown(), hint = f_.Get<Label>("Label3").Shown();
        EXPECT_EQ(list, hint) << "pick list and hint out of step";
        return list && hint;
    }
    int Beeps() { return f_.Backend().Beeps(); }
    std::string Log() { return f_.Dir().Read("quorvex.log"); }

private:
    ProgramFixture& f_;
};

class ContactEntryTest : public ::testing::Test {
protected:
    void SetUp() override { f.Start(); }
    ProgramFixture f;
    Entry e{f};
};

TEST_F(ContactEntryTest, OneContactFromTheCallSignToTheLogFile) {
    f.Clock().Set({2026, 6, 25}, {14, 5, 7, 0});
    e.Keys("W1AW\r");
    EXPECT_EQ(e.Focus(), "Text2");
    EXPECT_EQ(e.Beeps(), 1);
    EXPECT_FALSE(e.PickListOpen());

    e.Keys("3A\r");
    EXPECT_EQ(e.Text("Text3"), "14:05:07 06-25-2026");
    EXPECT_TRUE(e.PickListOpen());
    EXPECT_EQ(e.Focus(), "Text4");
    EXPECT_EQ(e.Beeps(), 2);
    const Screen& open = f.Screen();
    EXPECT_EQ(open.RowText(kRow + 3, kCol + 23, 19), "14:05:07 06-25-2026");
    EXPECT_EQ(open.RowText(kRow + 5, kCol + 43, 21), "Press the \"Enter\" key");
    EXPECT_EQ(open.RowText(kRow + 8, kCol + 43, 14), "key to change.");
    EXPECT_EQ(open.RowText(kRow + 9, kCol + 43, 10), "160m VOICE");

    e.Keys(" ");
    EXPECT_EQ(e.Focus(), "List2");
    EXPECT_EQ(e.Text("Text4"), "  ");
    e.PickFromNone(k20mCW);
    EXPECT_EQ(e.List2().Text(), "20m CW");
    e.Keys("\r");
    EXPECT_EQ(e.Text("Text4"), "20m CW");
    EXPECT_FALSE(e.PickListOpen());
    EXPECT_EQ(e.Focus(), "Text5");
    EXPECT_EQ(e.Beeps(), 2) << "Enter in the pick list does not beep";

    e.Keys("Y");
    EXPECT_EQ(e.Focus(), "Cmdrec");
    EXPECT_EQ(e.Text("Text5"), "Y");
    e.Keys("\r");

    const std::string line = "W1AW" + Spaces(7) + "3A" + Spaces(8) + "14:05:07 06-25-2026" + "  " +
                             "20m CW" + Spaces(12) + "    " + "Y";
    ASSERT_EQ(line.size(), 65u);
    EXPECT_EQ(e.List1().Items(), std::vector<std::string>{line});
    EXPECT_EQ(e.Log(), "\"" + line + "\"\r\n");
    for (const char* cleared : {"Text1", "Text2", "Text3", "Text5"})
        EXPECT_EQ(e.Text(cleared), "") << cleared;
    EXPECT_EQ(e.Text("Text4"), "20m CW");
    EXPECT_EQ(e.Focus(), "Text1");
    EXPECT_EQ(e.Beeps(), 2);
    const Screen& after = f.Screen();
    EXPECT_EQ(after.RowText(kRow + 3, kCol + 44, 19), "20m CW" + Spaces(13));
    EXPECT_EQ(after.RowText(kRow + 3, kCol + 2, 9), Spaces(9));

    // The next contact keeps the band/mode with Enter; it sorts first in the
    // list and goes to the end of the file.
    f.Clock().SetTime({14, 6, 0, 0});
    e.Keys("K1ABC\r2B\r");
    EXPECT_EQ(e.Text("Text4"), "20m CW");
    e.Keys("\r");
    EXPECT_FALSE(e.PickListOpen());
    EXPECT_EQ(e.Focus(), "Text5");
    e.Keys("n\r");
    const std::string second = "K1ABC" + Spaces(6) + "2B" + Spaces(8) + "14:06:00 06-25-2026" +
                               "  " + "20m CW" + Spaces(12) + "    " + "n";
    EXPECT_EQ(e.List1().Items(), (std::vector<std::string>{second, line}));
    EXPECT_EQ(e.Log(), "\"" + line + "\"\r\n\"" + second + "\"\r\n");
    EXPECT_EQ(e.Beeps(), 5) << "Enter beeps in Text1, Text2 and Text4";

    f.Backend().Alt('s');
    f.Run();
    EXPECT_EQ(f.Screen().RowText(kRow + 11, kCol, 65), second);
    EXPECT_EQ(f.Screen().RowText(kRow + 12, kCol, 65), line);
}

TEST_F(ContactEntryTest, EveryEnterInTheExchangeStampsAnew) {
    f.Clock().Set({2026, 6, 27}, {9, 0, 0, 0});
    e.Keys("W1AW\r3A\r");
    EXPECT_EQ(e.Text("Text3"), "09:00:00 06-27-2026");
    f.Clock().SetTime({9, 1, 30, 0});
    e.Box("Text2").SetFocus();
    e.Keys("\r");
    EXPECT_EQ(e.Text("Text3"), "09:01:30 06-27-2026");
    EXPECT_EQ(e.Text("Text2"), "3A");
    EXPECT_EQ(e.Focus(), "Text4");
    EXPECT_TRUE(e.PickListOpen());
}

TEST_F(ContactEntryTest, TheStampTakesTheHundredthsToTheNearestSecond) {
    struct Case {
        TimeOfDay time;
        const char* stamp;
    };
    const Case cases[] = {
        {{9, 15, 59, 62}, "09:16:00 06-27-2026"},
        {{9, 15, 59, 49}, "09:15:59 06-27-2026"},
        {{23, 59, 59, 50}, "24:00:00 06-27-2026"},
    };
    for (const Case& c : cases) {
        f.Clock().Set({2026, 6, 27}, c.time);
        e.Box("Text2").SetFocus();
        e.Keys("\r");
        EXPECT_EQ(e.Text("Text3"), c.stamp);
    }
}

// A clock whose date turns over once the time has been read, as at midnight.
class MidnightClock final : public Clock {
public:
    TimeOfDay Time() override {
        timeRead_ = true;
        return {23, 59, 59, 99};
    }
    CalendarDate Date() override {
        return timeRead_ ? CalendarDate{2026, 6, 28} : CalendarDate{2026, 6, 27};
    }

private:
    bool timeRead_ = false;
};

TEST_F(ContactEntryTest, TheStampReadsTheTimeBeforeTheDate) {
    MidnightClock clock;
    Logbook book(f.Dir().Path());
    ContactEntry entry(f.Form(), clock, book);
    std::int16_t enter = 13;
    entry.Text2_KeyPress(enter);
    EXPECT_EQ(e.Text("Text3"), "24:00:00 06-28-2026");
}

// Enter in the band/mode box keeps what it holds; with nothing to keep (the
// first contact of a run, a box of blanks) it opens the pick list instead,
// and the contact gets the band/mode chosen there.
TEST(ContactEntry, EnterKeepsTheBandModeOrOpensThePickListWhenThereIsNone) {
    struct Case {
        const char* before;
        const char* focus;  // after Enter in Text4
    };
    for (const Case& c : {Case{"20m CW", "Text5"}, Case{"", "List2"}, Case{"   ", "List2"}}) {
        ProgramFixture f;
        f.Start();
        f.Clock().Set({2026, 6, 27}, {10, 0, 0, 0});
        Entry e(f);
        e.Box("Text4").SetText(c.before);
        e.Keys("W1AW\r3A\r\r");
        EXPECT_EQ(e.Focus(), c.focus) << '"' << c.before << '"';
        EXPECT_EQ(e.PickListOpen(), std::string(c.focus) == "List2") << '"' << c.before << '"';
        EXPECT_EQ(e.Text("Text4"), c.before) << '"' << c.before << '"';
        if (e.PickListOpen()) e.Keys(" \r");  // the first band/mode of the list
        EXPECT_EQ(e.Focus(), "Text5") << '"' << c.before << '"';
        e.Keys("Y\r");
        ASSERT_EQ(e.List1().ListCount(), 1) << '"' << c.before << '"';
        const std::string expected = c.before[0] == '2' ? "20m CW" : BandModeTable()[0];
        EXPECT_EQ(e.List1().List(0).substr(42, expected.size()), expected)
            << '"' << c.before << '"';
    }
}

TEST_F(ContactEntryTest, EnterInThePickListWithNothingSelectedEmptiesTheBandMode) {
    e.Box("Text4").SetText("20m CW");
    e.Keys("W1AW\r3A\rx");
    EXPECT_EQ(e.Focus(), "List2");
    EXPECT_EQ(e.List2().ListIndex(), -1);
    e.Keys("\r");
    EXPECT_EQ(e.Text("Text4"), "");
    EXPECT_EQ(e.Focus(), "Text5");
    EXPECT_FALSE(e.PickListOpen());
}

TEST(ContactEntry, AKeyInTheBandModeReplacesItsFirstCharacterAndOpensThePickList) {
    struct Case {
        const char* before;
        bool overtype;
        std::string keys;
        const char* after;
    };
    const Case cases[] = {
        {"20m CW", false, " ", " 0m CW"}, {"20m CW", true, " ", " m CW"},
        {"20m CW", false, "\b", "0m CW"}, {"20m CW", false, "4", "40m CW"},
        {"", false, " ", "  "},           {"", false, "x", "x "},
    };
    for (const Case& c : cases) {
        ProgramFixture f;
        f.Start();
        Entry e(f);
        e.Box("Text4").SetText(c.before);
        e.Keys("W1AW\r3A\r");
        if (c.overtype) e.Press(Key::Insert);
        e.Keys(c.keys);
        EXPECT_EQ(e.Text("Text4"), c.after) << '"' << c.before << "\" + \"" << c.keys << '"';
        EXPECT_EQ(e.Focus(), "List2") << c.after;
        EXPECT_TRUE(e.PickListOpen()) << c.after;
        EXPECT_EQ(e.Beeps(), 2) << c.after;
    }
}

TEST_F(ContactEntryTest, SpaceInTheBandModeThenABandModeChosenFromThePickList) {
    e.Box("Text4").SetText("20m CW");
    e.Keys("W1AW\r3A\r ");
    EXPECT_EQ(e.Text("Text4"), " 0m CW");
    e.PickFromNone(k40mSSB);
    e.Keys("\r");
    EXPECT_EQ(e.Text("Text4"), "40m SSB");
    EXPECT_EQ(e.Focus(), "Text5");
    EXPECT_FALSE(e.PickListOpen());

    // The list keeps its selection for the next contact.
    e.Keys("Y\rK1ABC\r2B\r ");
    EXPECT_EQ(e.List2().Text(), "40m SSB");
    e.Press(Key::Down);
    e.Keys("\r");
    EXPECT_EQ(e.Text("Text4"), "40m DATA");
}

TEST_F(ContactEntryTest, OnlyYOrNInEitherCaseMovesOnToRecord) {
    for (char letter : std::string("yYnNaqZ1 ")) {
        e.Box("Text5").SetText("");
        e.Box("Text5").SetFocus();
        e.Keys(std::string(1, letter));
        const bool answer = std::string("yYnN").find(letter) != std::string::npos;
        EXPECT_EQ(e.Focus(), answer ? "Cmdrec" : "Text5") << letter;
        EXPECT_EQ(e.Text("Text5"), std::string(1, letter)) << letter;
    }
    e.Box("Text5").SetFocus();
    const int beeps = e.Beeps();
    e.Keys("\r");
    EXPECT_EQ(e.Focus(), "Text5");
    EXPECT_EQ(e.Beeps(), beeps + 1);
    EXPECT_TRUE(e.List1().Items().empty());
}

TEST_F(ContactEntryTest, RecordingWithThePickListOpenRecordsTheBandModeAsItStands) {
    f.Clock().Set({2026, 6, 27}, {11, 0, 0, 0});
    e.Box("Text4").SetText("20m CW");
    e.Keys("W1AW\r3A\r ");
    ASSERT_EQ(e.Focus(), "List2");
    f.Backend().Click(kRecordRow, kRecordCol);
    f.Run();
    EXPECT_EQ(e.List1().Items(),
              std::vector<std::string>{"W1AW" + Spaces(7) + "3A" + Spaces(8) +
                                       "11:00:00 06-27-2026   0m CW" + Spaces(12) + "    "});
    EXPECT_TRUE(e.PickListOpen());
    EXPECT_EQ(e.Text("Text4"), " 0m CW");
    EXPECT_EQ(e.Focus(), "Text1");
}

TEST_F(ContactEntryTest, OverLongEntriesAreCutWhenRecorded) {
    f.Clock().Set({2026, 6, 27}, {12, 0, 0, 0});
    e.Keys("ABCDEFGHIJKL\r1234567890AB\r");
    EXPECT_EQ(e.Text("Text1"), "ABCDEFGHIJKL");
    e.Box("Text4").SetText("ABCDEFGHIJKLMNOPQRST");
    e.Keys("\rN\r");
    EXPECT_EQ(e.List1().Items(),
              std::vector<std::string>{
                  "ABCDEFGHI  123456789 12:00:00 06-27-2026  ABCDEFGHIJKLMNOPQR    N"});
    EXPECT_EQ(e.Text("Text4"), "ABCDEFGHIJKLMNOPQR");
}

TEST_F(ContactEntryTest, TheLogHoldsEveryContactInTheOrderRecorded) {
    struct Contact {
        std::string call, exchange;
        TimeOfDay time;
        int pick;  // band/mode index to choose, or -1 to keep the current one
        std::string qsl;
    };
    const Contact contacts[] = {
        {"W1AW", "3A", {8, 0, 0, 0}, k20mCW, "Y"}, {"K1ABC", "2B", {8, 1, 12, 40}, -1, "n"},
        {"", "", {8, 2, 0, 0}, -1, "N"},           {"VE3XYZ", "1D", {8, 3, 0, 0}, 43, "y"},
        {"AA1A", "12A", {8, 4, 59, 99}, -1, "Y"},  {"ZL2ABCDEFG", "5F", {8, 6, 0, 0}, 0, "N"},
    };
    std::string expected;
    for (const Contact& c : contacts) {
        f.Clock().SetTime(c.time);
        e.Keys(c.call + "\r" + c.exchange + "\r");
        if (c.pick >= 0) {
            e.Keys(" ");
            e.Press(Key::Home);
            e.Press(Key::Down, c.pick);
        }
        e.Keys("\r" + c.qsl + "\r");
        const std::string stamp = TimeText(c.time) + " 06-27-2026";
        expected += LogEntry(ContactLine(c.call, c.exchange, stamp, e.Text("Text4"), c.qsl));
    }
    EXPECT_EQ(e.List1().ListCount(), 6);
    EXPECT_EQ(e.Log(), expected);
    EXPECT_EQ(e.Text("Text4"), "160m VOICE");
}

TEST_F(ContactEntryTest, ADoubleQuoteIsRefusedWithABeepInEveryEntryBox) {
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
        e.Box(name).SetText("AB");
        e.Box(name).SetFocus();
        const int beeps = e.Beeps();
        e.Keys("\"");
        EXPECT_EQ(e.Beeps(), beeps + 1) << name;
        EXPECT_EQ(e.Text(name), "AB") << name;
        EXPECT_EQ(e.Focus(), name);
        EXPECT_FALSE(e.PickListOpen()) << name;
    }
}

TEST_F(ContactEntryTest, EnterInTheCallSignBoxDoesNothingInSearchMode) {
    f.Backend().Alt('s');
    e.Keys("W1AW\r");
    EXPECT_EQ(e.Focus(), "Text1");
    EXPECT_EQ(e.Text("Text1"), "W1AW");
    EXPECT_EQ(e.Beeps(), 1);
}

TEST_F(ContactEntryTest, EnterInThePickListInSearchModeGoesBackToTheCallSign) {
    e.Keys("W1AW\r3A\r");
    f.Backend().Alt('s');
    e.Press(Key::Tab);
    ASSERT_EQ(e.Focus(), "List2");
    e.Press(Key::Down);
    e.Keys("\r");
    EXPECT_FALSE(f.Kit().Ended());
    EXPECT_EQ(e.Focus(), "Text1");
    EXPECT_FALSE(e.PickListOpen());
    EXPECT_EQ(e.Text("Text4"), "160m VOICE");
    f.Backend().Alt('l');
    f.Run();
    EXPECT_EQ(f.Screen().RowText(kRow + 3, kCol + 44, 10), "160m VOICE");
}

enum class Fault { DiskFull, ReadOnly };

TEST(ContactEntryFault, AFailedAppendKeepsTheContactForAnotherTry) {
    for (Fault fault : {Fault::DiskFull, Fault::ReadOnly}) {
        SCOPED_TRACE(fault == Fault::DiskFull ? "full disk" : "read-only disk");
        ProgramFixture f;
        TmpfsMount mount;
        if (const std::string why = mount.MountOver(f.Dir().Path()); !why.empty())
            GTEST_SKIP() << why;
        const std::string before = Entries(OnePageOfLines());
        ASSERT_EQ(before.size(), 4096u);
        f.Dir().Write("quorvex.log", before);
        f.Start();
        BoxRecorder boxes(f.Backend(), f.Kit());
        Entry e(f);
        if (fault == Fault::DiskFull)
            ASSERT_TRUE(mount.Fill());
        else
            ASSERT_TRUE(mount.MakeReadOnly());

        f.Clock().Set({2026, 6, 27}, {13, 0, 0, 0});
        e.Box("Text4").SetText("20m CW");
        e.Keys("W1AWXXXXXXX\r3A\r\rY\r");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const auto& box = boxes.Boxes()[0];
        EXPECT_EQ(box.title, "Log Error:");
        ASSERT_GE(box.lines.size(), 3u);
        EXPECT_EQ(box.lines[0], "THE CONTACT WAS NOT RECORDED.");
        const std::string text = box.lines[1] + " " + box.lines[2];
        EXPECT_NE(text.find("quorvex.log"), std::string::npos) << text;
        const char* reason =
            fault == Fault::DiskFull ? "No space left on device" : "Read-only file system";
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(box.lines.back(), "Fix the problem, then press Record again.");

        EXPECT_FALSE(f.Kit().Ended());
        EXPECT_EQ(f.Dir().Read("quorvex.log"), before);
        EXPECT_EQ(e.List1().ListCount(), 64);
        EXPECT_EQ(e.Text("Text1"), "W1AWXXXXX");
        EXPECT_EQ(e.Text("Text2"), "3A");
        EXPECT_EQ(e.Text("Text3"), "13:00:00 06-27-2026");
        EXPECT_EQ(e.Text("Text5"), "Y");
        EXPECT_EQ(e.Focus(), "Cmdrec");

        if (fault == Fault::DiskFull)
            mount.Free();
        else
            ASSERT_TRUE(mount.MakeWritable());
        e.Keys("\r");
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        const std::string line =
            "W1AWXXXXX  3A        13:00:00 06-27-2026  20m CW" + Spaces(12) + "    Y";
        EXPECT_EQ(f.Dir().Read("quorvex.log"), before + "\"" + line + "\"\r\n");
        EXPECT_EQ(e.List1().ListCount(), 65);
        EXPECT_EQ(e.List1().List(64), line);
        EXPECT_EQ(e.Text("Text1"), "");
        EXPECT_EQ(e.Focus(), "Text1");
    }
}

// The bytes after a Ctrl-Z cannot be saved (a directory has the side file's
// name): the box names that file, not the log, and nothing is written.
TEST(ContactEntryFault, ASideFileThatCannotBeWrittenIsNamed) {
    ProgramFixture f;
    const std::string before = Entries({OnePageOfLines()[0]}) + "\x1A" + "\"N1ZZ\"\r\n";
    f.Dir().Write("quorvex.log", before);
    const std::string sideFile = f.Dir().Path() + "/quorvex.log.after-eof";
    ASSERT_EQ(::mkdir(sideFile.c_str(), 0755), 0);
    f.Start();
    BoxRecorder boxes(f.Backend(), f.Kit());
    Entry e(f);
    e.Box("Text4").SetText("20m CW");
    e.Keys("W1AW\r3A\r\rY\r");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    ASSERT_GE(box.lines.size(), 3u);
    EXPECT_EQ(box.lines[0], "THE CONTACT WAS NOT RECORDED.");
    EXPECT_EQ(box.lines[1], "The file quorvex.log.after-eof could not be written:");
    EXPECT_EQ(box.lines[2], "Is a directory.");
    EXPECT_EQ(f.Dir().Read("quorvex.log"), before);

    ASSERT_EQ(::rmdir(sideFile.c_str()), 0);
    e.Keys("\r");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(f.Dir().Read("quorvex.log.after-eof"), "\"N1ZZ\"\r\n");
}

// Runs the program headless in `dir`, recording contact after contact; after
// each one the number recorded so far goes down `report`.
[[noreturn]] void RecordWithoutEnd(const std::string& dir, int report) {
    HeadlessBackend backend;
    FakeClock clock;
    FakePrinterDevice device;
    LinePrinter printer(device);
    Logbook book(dir);
    Program program(backend, clock, printer, book);
    program.Start();
    program.Main().Get<TextBox>("Text4").SetText("20m CW");
    const ListBox& List1 = program.Main().Get<ListBox>("List1");
    int next = 0;
    backend.SetFallback([&]() -> std::optional<Event> {
        const int recorded = List1.ListCount();
        if (::write(report, &recorded, sizeof recorded) != sizeof recorded || next > 1000000)
            return std::nullopt;
        backend.Type("K" + std::to_string(next++) + "\r2A\r\rY\r");
        return Event::Of(Key::None);
    });
    program.Run();
    ::_exit(0);
}

std::string BurstLine(int i) {
    return ContactLine("K" + std::to_string(i), "2A", "14:05:07 06-27-2026", "20m CW", "Y");
}

TEST(ContactEntryCrash, KillingTheProgramAfterABurstLosesNoRecordedContact) {
    constexpr int kBurst = 100;
    testing::TempDirectory dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        RecordWithoutEnd(dir.Path(), fds[1]);
    }
    ::close(fds[1]);
    int recorded = 0, n = 0;
    while (recorded < kBurst && ::read(fds[0], &n, sizeof n) == sizeof n) recorded = n;
    ::kill(child, SIGKILL);
    while (::read(fds[0], &n, sizeof n) == sizeof n) recorded = n;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself: " << status;
    ASSERT_GE(recorded, kBurst);

    // Every contact reported as recorded is in the file, whole and in order; the
    // one being recorded at the kill may be there too, but not torn.
    std::string expected;
    for (int i = 0; i < recorded; ++i) expected += LogEntry(BurstLine(i));
    const std::string log = dir.Read("quorvex.log");
    EXPECT_TRUE(log == expected || log == expected + LogEntry(BurstLine(recorded)))
        << recorded << " reported, file of " << log.size() << " bytes ending in \""
        << log.substr(log.size() > 80 ? log.size() - 80 : 0) << '"';
}

}  // namespace
}  // namespace qx
