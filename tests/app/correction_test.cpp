// SPDX-License-Identifier: GPL-3.0-or-later
// A contact corrected in place: found in search mode, loaded into the boxes
// with Alt+C, typed over, recorded. The log then holds the corrected line at
// the contact's time, once, where the old one stood; Esc, a bad stamp, a log
// that changed on disk and a contact another program removed each leave the
// log as they must.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/contact_line.h"
#include "log/log_procedures.h"
#include "platform/forms/list_box.h"
#include "tests/log/log_window_fixture.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

constexpr const char* kStamp = "14:06:10 06-27-2026";

std::string Line(const char* call, const char* exchange, const char* stamp = kStamp,
                 const char* bandMode = "40m SSB", const char* qsl = "N") {
    return ContactLine(call, exchange, stamp, bandMode, qsl);
}
std::string Entries(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += LogEntry(line);
    return bytes;
}

const std::string kW1aw = Line("W1AW", "3A", "14:05:07 06-27-2026", "20m CW", "Y");
const std::string kK1abc = Line("K1ABC", "2B");
const std::string kAa1a = Line("AA1A", "1D", "14:07:42 06-27-2026", "20m CW", "Y");

class Correction : public ::testing::Test {
protected:
    void SetUp() override {
        // In the contact list's order, as a Delete would have written it.
        f.Dir().Write("quorvex.log", Entries({kAa1a, kK1abc, kW1aw}));
        f.Start();
        boxes_ = std::make_unique<testing::BoxRecorder>(f.Backend(), f.Prog().Kit());
        f.Get<TextBox>("Text4").SetText("15m CW");
    }
    // The first line of each box shown so far.
    std::vector<std::string> BoxesShown() const {
        std::vector<std::string> first;
        for (const auto& box : boxes_->Boxes()) first.push_back(box.lines.at(0));
        return first;
    }
    // Finds K1ABC and loads it into the boxes.
    HeadlessBackend& FindAndLoad() { return f.Backend().Alt('s').Type("k1abc").Alt('f').Alt('c'); }
    // From the Call box: the exchange typed over, the band/mode picked from
    // the pick list at its first row, Y, Record.
    void TypeOver(const char* exchange) {
        f.Backend().Type("\r").Press(Key::End);
        for (int i = 0; i < 9; ++i) f.Backend().Press(Key::Backspace);
        f.Backend().Type(exchange).Type("\r").Type(" ").Press(Key::Home).Type("\r").Type("Y\r");
    }
    ProgramFixture f;
    std::unique_ptr<testing::BoxRecorder> boxes_;
};

TEST_F(Correction, RecordReplacesTheLineInItsPlaceAtItsTime) {
    FindAndLoad();
    f.Run();
    EXPECT_EQ(f.Get<TextBox>("Text1").Text(), "K1ABC");
    EXPECT_EQ(f.Get<TextBox>("Text2").Text(), "2B");
    EXPECT_EQ(f.Get<TextBox>("Text3").Text(), kStamp);
    EXPECT_EQ(f.Get<TextBox>("Text4").Text(), "40m SSB");
    EXPECT_TRUE(f.Get<TextBox>("Text2").Shown());

    TypeOver("3A");
    f.Run();
    const std::string corrected = Line("K1ABC", "3A", kStamp, "160m VOICE", "Y");
    EXPECT_EQ(f.Dir().Read("quorvex.log"), Entries({kAa1a, corrected, kW1aw}));
    EXPECT_EQ(f.Prog().Contacts().Count(), 3);
    // Back in search mode on the corrected line; Text4 keeps the band/mode it had.
    auto& list = f.Get<ListBox>("List1");
    EXPECT_TRUE(list.Shown());
    EXPECT_EQ(list.Text(), corrected);
    EXPECT_EQ(f.Get<TextBox>("Text4").Text(), "15m CW");
    EXPECT_EQ(f.Get<TextBox>("Text3").Text(), "");
}

TEST_F(Correction, EscLeavesTheContactAsItWas) {
    FindAndLoad().Type("\r9Z").Press(Key::Escape);
    f.Run();
    EXPECT_EQ(f.Dir().Read("quorvex.log"), Entries({kAa1a, kK1abc, kW1aw}));
    EXPECT_TRUE(f.Get<ListBox>("List1").Shown());
    EXPECT_EQ(f.Get<TextBox>("Text4").Text(), "15m CW");
    // A Record in log-entry mode afterwards adds a new contact with a new time.
    f.Backend().Alt('l').Type("N0NEW\r1E\r").Type("\ry\r");
    f.Run();
    EXPECT_EQ(f.Prog().Contacts().Count(), 4);
    EXPECT_NE(f.Dir().Read("quorvex.log").find(kK1abc), std::string::npos);
}

TEST_F(Correction, TheStampIsCorrectedOnlyToATimeThatCanBe) {
    FindAndLoad().Type("\r").Press(Key::Tab).Press(Key::End);
    for (int i = 0; i < 19; ++i) f.Backend().Press(Key::Backspace);
    f.Backend().Type("25:06:10 06-27-2026").Press(Key::Enter);
    // Record with the focus in Text3 is the button's access key.
    f.Backend().Alt('r');
    f.Run();
    EXPECT_EQ(BoxesShown(), std::vector<std::string>{"THE TIME STAMP MUST READ"});
    EXPECT_EQ(f.Dir().Read("quorvex.log"), Entries({kAa1a, kK1abc, kW1aw}));
    f.Backend().Press(Key::End);
    for (int i = 0; i < 19; ++i) f.Backend().Press(Key::Backspace);
    f.Backend().Type("13:56:10 06-27-2026").Alt('r');
    f.Run();
    EXPECT_EQ(f.Dir().Read("quorvex.log"),
              Entries({kAa1a, Line("K1ABC", "2B", "13:56:10 06-27-2026"), kW1aw}));
}

TEST_F(Correction, ActsOnTheLogAsItIsOnDisk) {
    // Another program appends a contact, then the correction is recorded.
    const std::string other = Line("N0EXT", "1A");
    {
        std::ofstream out(f.Dir().File("quorvex.log"), std::ios::binary | std::ios::app);
        out << LogEntry(other);
    }
    FindAndLoad();
    TypeOver("3A");
    f.Run();
    const std::string log = f.Dir().Read("quorvex.log");
    EXPECT_NE(log.find(LogEntry(other)), std::string::npos) << log;
    EXPECT_NE(log.find(LogEntry(Line("K1ABC", "3A", kStamp, "160m VOICE", "Y"))),
              std::string::npos);
    EXPECT_EQ(log.find(LogEntry(kK1abc)), std::string::npos);
    EXPECT_EQ(f.Prog().Contacts().Count(), 4);
}

TEST_F(Correction, AContactAnotherProgramRemovedIsNotBroughtBack) {
    FindAndLoad();
    f.Run();
    f.Dir().Write("quorvex.log", Entries({kAa1a, kW1aw}));
    TypeOver("3A");
    f.Run();
    EXPECT_EQ(BoxesShown(), std::vector<std::string>{"THE CONTACT WAS NOT CORRECTED."});
    EXPECT_EQ(f.Dir().Read("quorvex.log"), Entries({kAa1a, kW1aw}));
    EXPECT_EQ(f.Prog().Contacts().Count(), 2);
    EXPECT_TRUE(f.Get<ListBox>("List1").Shown());
}

TEST_F(Correction, AltCWithoutAContactFoundSaysSo) {
    f.Backend().Alt('s').Alt('c');
    f.Run();
    EXPECT_EQ(BoxesShown(), std::vector<std::string>{"YOU MUST FIRST FIND AN ENTRY"});
    EXPECT_FALSE(f.Get<TextBox>("Text2").Shown());
}

TEST(SplitContactLine, GivesBackWhatComposesTheLineAgain) {
    const auto texts = SplitContactLine(kW1aw);
    ASSERT_TRUE(texts);
    EXPECT_EQ(
        ContactLine(texts->callSign, texts->exchange, texts->stamp, texts->bandMode, texts->qsl),
        kW1aw);
    EXPECT_EQ(texts->callSign, "W1AW");
    EXPECT_EQ(texts->bandMode, "20m CW");
    // A stamp of another length shifts the columns: no split.
    EXPECT_FALSE(SplitContactLine(ContactLine("W1AW", "3A", "14:05 06-27-2026", "20m CW", "Y")));
    EXPECT_FALSE(SplitContactLine("W1AW"));
}

}  // namespace
}  // namespace qx
