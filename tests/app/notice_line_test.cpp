// SPDX-License-Identifier: GPL-3.0-or-later
// The notice line of log-entry mode on the main window: absent until set, its
// cells (text, colours, cut to its row), over no control in any state of
// log-entry mode, hidden in search mode and back in log-entry mode.
#include "log/notice_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

// Client cell (r, c) is screen cell (r + 2, c + 3).
constexpr int kRow = 2, kCol = 3;
constexpr int kNoticeRow = 9, kNoticeLeft = 1, kNoticeWidth = 41;

TEST(NoticeLine, EmptyItLeavesTheScreenAsWithoutIt) {
    ProgramFixture f;
    f.Start();
    const Screen before = f.Screen();
    f.Prog().Notice().Set(NoticeSlot::call, "DUPE W1AW 20m CW", true);
    f.Prog().Notice().Clear(NoticeSlot::call);
    EXPECT_FALSE(f.Get<Notice>("Notice").Shown());
    const Screen& after = f.Screen();
    for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(after.RowText(r), before.RowText(r)) << r;
    for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(after.RowAttrs(r), before.RowAttrs(r)) << r;
}

TEST(NoticeLine, ShowsItsTextInItsRowLoudOrQuietCutToTheRow) {
    ProgramFixture f;
    f.Start();
    NoticeLine& notice = f.Prog().Notice();
    notice.Set(NoticeSlot::call, "DUPE W1AW 20m CW: a 14:05:07 06-27-2026", true);
    const Screen& loud = f.Screen();
    EXPECT_EQ(loud.RowText(kRow + kNoticeRow, kCol + kNoticeLeft, kNoticeWidth),
              "DUPE W1AW 20m CW: a 14:05:07 06-27-2026  ");
    for (int c = 0; c < kNoticeWidth; ++c)
        EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft + c).attr, Attr(4, 15)) << c;
    // The cells either side stay the window's.
    EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft - 1).attr, Attr(3, 3));
    EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft + kNoticeWidth).attr, Attr(3, 3));
    // The caret stays in the call sign box.
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());

    notice.Set(NoticeSlot::call, "W1AW worked on 40m SSB, 15m CW, 10m CW, 6m CW and 2m VOICE",
               false);
    const Screen& quiet = f.Screen();
    EXPECT_EQ(quiet.RowText(kRow + kNoticeRow, kCol + kNoticeLeft, kNoticeWidth + 1),
              "W1AW worked on 40m SSB, 15m CW, 10m CW, 6 ");
    EXPECT_EQ(quiet.At(kRow + kNoticeRow, kCol + kNoticeLeft).attr, Attr(3, 0));
}

TEST(NoticeLine, LiesOverNoControlOfLogEntryModeThePickListAndItsHintIncluded) {
    ProgramFixture f;
    f.Start();
    f.Prog().Notice().Set(NoticeSlot::call, "DUPE", true);
    f.Get<ListBox>("List2").SetVisible(-1);
    f.Get<Label>("Label3").SetVisible(-1);
    const Control& notice = f.Get<Notice>("Notice");
    for (const auto& c : f.Main().Controls()) {
        if (c.get() == &notice || !c->Shown() || c->Kind() == ControlKind::MenuItem) continue;
        const bool apart =
            c->Top() + c->Height() <= notice.Top() || notice.Top() + notice.Height() <= c->Top() ||
            c->Left() + c->Width() <= notice.Left() || notice.Left() + notice.Width() <= c->Left();
        EXPECT_TRUE(apart) << c->Name();
    }
    // Drawn with the pick list open, it still shows whole.
    EXPECT_EQ(f.Screen().RowText(kRow + kNoticeRow, kCol + kNoticeLeft, 4), "DUPE");
}

TEST(NoticeLine, SearchModeHidesItAndLogEntryModeShowsItAgain) {
    ProgramFixture f;
    f.Start();
    f.Prog().Notice().Set(NoticeSlot::call, "DUPE W1AW", true);
    f.Backend().Alt('s');
    f.Run();
    EXPECT_FALSE(f.Get<Notice>("Notice").Shown());
    EXPECT_NE(f.Screen().RowText(kRow + kNoticeRow, kCol + kNoticeLeft, 4), "DUPE");
    // Set meanwhile, it waits for log-entry mode.
    f.Prog().Notice().Set(NoticeSlot::call, "DUPE K1ABC", true);
    EXPECT_FALSE(f.Get<Notice>("Notice").Shown());
    f.Backend().Alt('l');
    f.Run();
    EXPECT_EQ(f.Screen().RowText(kRow + kNoticeRow, kCol + kNoticeLeft, 10), "DUPE K1ABC");
}

}  // namespace
}  // namespace qx
