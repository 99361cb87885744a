// SPDX-License-Identifier: GPL-3.0-or-later
// Text4 following the radio's readings, on the whole program: at once while
// the operator is elsewhere, when the focus leaves Text4 and the pick list
// otherwise; a choice by hand standing; what the notice says.
#include "app/rig/rig_follower.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/text_box.h"
#include "tests/log/log_window_fixture.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::FocusName;
using testing::ProgramFixture;

RigReading On(std::int64_t hz, const char* mode) {
    return {.answering = true, .hz = hz, .mode = mode};
}

class RigFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.Start();
        rig = std::make_unique<RigFollower>(f.Form(), f.Prog().Notice(), "rigctld 127.0.0.1:4532");
        rig->Bind();
    }
    void Keys(std::string_view keys) {
        f.Backend().Type(keys);
        f.Run();
        follower().FocusMayHaveMoved();
    }
    const std::string& Text4() { return f.Get<TextBox>("Text4").Text(); }
    const std::string& Notice() { return f.Prog().Notice().Text(); }

    ProgramFixture f;
    std::unique_ptr<RigFollower> rig;
    RigFollower& follower() { return *rig; }
};

TEST_F(RigFollowerTest, FollowsTheRadioWhileTheOperatorIsElsewhere) {
    EXPECT_EQ(Notice(), "Looking for rigctld 127.0.0.1:4532");
    struct Case {
        std::int64_t hz;
        const char* mode;
        const char* text4;
        const char* notice;
    };
    const Case cases[] = {
        {7'030'000, "CW", "40m CW", "Radio 7.030 MHz CW"},
        {14'250'000, "USB", "20m SSB", "Radio 14.250 MHz USB"},
        {146'520'000, "FM", "2m VOICE", "Radio 146.520 MHz FM"},
        {14'074'000, "PKTUSB", "20m DATA", "Radio 14.074 MHz PKTUSB"},
        {18'100'000, "USB", "20m DATA", "Radio 18.100 MHz: no band of the list"},
        {7'030'000, "SPEC", "20m DATA", "Radio 7.030 MHz SPEC: no log mode"},
        {7'030'000, "CWR", "40m CW", "Radio 7.030 MHz CWR"},
    };
    for (const Case& c : cases) {
        follower().Take(On(c.hz, c.mode));
        EXPECT_EQ(Text4(), c.text4) << c.hz << " " << c.mode;
        EXPECT_EQ(Notice(), c.notice);
    }
    EXPECT_EQ(FocusName(f.Main()), "Text1");
    // Under the Record button, in the window's colours.
    EXPECT_EQ(f.Screen().RowText(11, 4, 34), "Radio 7.030 MHz CWR" + std::string(15, ' '));
    EXPECT_FALSE(f.Prog().Notice().Loud());
}

TEST_F(RigFollowerTest, TheRadioNeverTalksOverALoudNotice) {
    // WSJT-X's contact could not be written: the operator must see it, also
    // while the radio is tuned.
    f.Prog().Notice().Set(NoticeSlot::event, "NOT logged K1ABC: No space left on device", true);
    follower().Take(On(14'250'000, "USB"));
    follower().Take(On(14'251'000, "USB"));
    follower().Take({.answering = false, .hz = 0, .mode = "", .problem = RigProblem::noAnswer});
    EXPECT_EQ(Text4(), "20m SSB");
    EXPECT_EQ(Notice(), "NOT logged K1ABC: No space left on device");
    EXPECT_TRUE(f.Prog().Notice().Loud());
    // A quiet event stands while the radio is only tuned; a new band or mode
    // ends it, and the line shows the radio again.
    f.Prog().Notice().Set(NoticeSlot::event, "WSJT-X: logged W9XYZ, 40m DATA", false);
    follower().Take(On(14'252'000, "USB"));
    EXPECT_EQ(Notice(), "WSJT-X: logged W9XYZ, 40m DATA");
    follower().Take(On(7'030'000, "CW"));
    EXPECT_EQ(Notice(), "Radio 7.030 MHz CW");
}

TEST_F(RigFollowerTest, WaitsWhileTheOperatorIsChoosing) {
    follower().Take(On(7'030'000, "CW"));
    Keys("W1AW\r3A\r");
    ASSERT_EQ(FocusName(f.Main()), "Text4");
    EXPECT_EQ(Text4(), "40m CW");

    follower().Take(On(14'250'000, "USB"));
    EXPECT_EQ(Text4(), "40m CW") << "not while the focus is in Text4";
    Keys("\r");
    ASSERT_EQ(FocusName(f.Main()), "Text5");
    EXPECT_EQ(Text4(), "20m SSB") << "once the focus has left it";
}

TEST_F(RigFollowerTest, AChoiceByHandStandsUntilTheRadioChanges) {
    follower().Take(On(7'030'000, "CW"));
    Keys("W1AW\r3A CT\r ");
    ASSERT_EQ(FocusName(f.Main()), "List2");
    follower().Take(On(14'250'000, "USB"));  // while the operator is choosing
    f.Backend().Press(Key::Down);
    Keys("\r");  // "160m VOICE"
    EXPECT_EQ(Text4(), "160m VOICE");

    // The radio staying put, lost and found again on the same band/mode.
    follower().Take(On(14'250'000, "USB"));
    follower().Take(On(14'200'000, "LSB"));
    follower().Take({.answering = false, .problem = RigProblem::noAnswer});
    EXPECT_EQ(Notice(), "No answer from rigctld 127.0.0.1:4532");
    follower().Take(On(14'200'000, "LSB"));
    EXPECT_EQ(Text4(), "160m VOICE");

    follower().Take(On(14'200'000, "CW"));
    EXPECT_EQ(Text4(), "20m CW") << "the radio's mode changed";
}

TEST_F(RigFollowerTest, OffTheListAndBackSetsTheBandModeAgain) {
    follower().Take(On(7'030'000, "CW"));
    f.Get<TextBox>("Text4").SetText("80m CW");
    follower().Take(On(18'100'000, "CW"));
    EXPECT_EQ(Text4(), "80m CW");
    follower().Take(On(7'030'000, "CW"));
    EXPECT_EQ(Text4(), "40m CW");
}

TEST_F(RigFollowerTest, AChangeWaitingWhenTheRadioLeavesTheListIsDropped) {
    Keys("W1AW\r3A\r");
    follower().Take(On(7'030'000, "CW"));
    follower().Take(On(18'100'000, "CW"));
    Keys("\r");
    EXPECT_EQ(Text4(), "");
}

}  // namespace
}  // namespace qx
