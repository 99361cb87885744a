// SPDX-License-Identifier: GPL-3.0-or-later
// The call and exchange checked as they are typed, on the notice line: the
// words for what cannot be, what waits until the operator leaves the box, the
// place of the check between a DUPE notice and a quieter call notice, and
// Record going on all the same.
#include "log/entry_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

const std::string kLongCall(40, 'W');

TEST(EntryCheckText, NamesWhatCannotBeAndTheNearestSections) {
    const struct {
        const char* call;
        bool callLeft;
        const char* exchange;
        bool exchangeLeft;
        const char* text;
    } cases[] = {
        {"K1ABC", true, "2A CT", true, ""},
        {"K1ABC", true, "3A ONT", false, "section ONT? ONE ONN ONS GH"},
        {"K1ABC", true, "3a gta", false, "section GTA? GH GA"},
        {"K1ABC", true, "3G", false, "class 3G? a count from 1, then A-F"},
        {"K1ABC", true, "0A CT", false, "class 0A? a count from 1, then A-F"},
        // Still being typed: nothing until the box is left.
        {"K1ABC", true, "3A", false, ""},
        {"K1ABC", true, "3A C", false, ""},
        {"K1ABC", true, "3A", true, "exchange 3A: no section"},
        {"K1ABC", true, "3", true, "class 3? a count, then A-F"},
        {"K1ABC", true, "3A C", true, "section C? CT CO NC SC BC QC"},
        {"K1ABC", true, "3A QWERTY", false, "section QWERTY? no section is near it"},
        {"K1A-C", false, "", false, "call K1A-C? no call sign has \"-\""},
        {"KABC", false, "", false, ""},
        {"KABC", true, "", false, "call KABC? a call sign has a digit"},
        // The exchange speaks first; the call once it is right.
        {"KABC", true, "3G", false, "class 3G? a count from 1, then A-F"},
        {kLongCall.c_str(), true, "", false, "call WWWWWWWWWWWWWWW~? a call sign has a digit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryCheckText(c.call, c.callLeft, c.exchange, c.exchangeLeft), c.text)
            << c.call << " / " << c.exchange;
}

TEST(EntryChecks, TheNoticeFollowsTheBoxesAndRecordGoesOn) {
    ProgramFixture f;
    f.Start();
    NoticeLine& notice = f.Prog().Notice();
    f.Get<TextBox>("Text4").SetText("20m CW");
    f.Backend().Type("kabc");
    f.Run();
    EXPECT_EQ(notice.Text(), "");
    f.Backend().Type("\r");
    f.Run();
    EXPECT_EQ(notice.Text(), "call kabc? a call sign has a digit");
    f.Backend().Type("3a ont");
    f.Run();
    EXPECT_EQ(notice.Text(), "section ONT? ONE ONN ONS GH");
    EXPECT_FALSE(notice.Loud());
    // Nothing blocks Record; the emptied boxes empty the notice.
    f.Backend().Type("\r\ry\r");
    f.Run();
    EXPECT_EQ(f.Prog().Contacts().Count(), 1);
    EXPECT_EQ(notice.Text(), "");
}

TEST(EntryChecks, ADupeStandsAboveTheCheckAndAQuieterCallNoticeBelow) {
    ProgramFixture f;
    f.Start();
    NoticeLine& notice = f.Prog().Notice();
    notice.Set(NoticeSlot::entry, "section ONT? ONE ONN ONS GH");
    notice.Set(NoticeSlot::call, "K1ABC worked 40m SSB (a)");
    EXPECT_EQ(notice.Text(), "section ONT? ONE ONN ONS GH");
    notice.Set(NoticeSlot::call, "DUPE K1ABC 20m CW: a", true);
    EXPECT_EQ(notice.Text(), "DUPE K1ABC 20m CW: a");
    notice.Clear(NoticeSlot::call);
    notice.Set(NoticeSlot::clock, "CLOCK: this laptop 2 h 0 min ahead of a", true);
    EXPECT_EQ(notice.Text(), "section ONT? ONE ONN ONS GH");
    notice.Clear(NoticeSlot::entry);
    EXPECT_EQ(notice.Text(), "CLOCK: this laptop 2 h 0 min ahead of a");
}

}  // namespace
}  // namespace qx
