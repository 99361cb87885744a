// SPDX-License-Identifier: GPL-3.0-or-later
// The notice line of log-entry mode on the main window: absent until set, its
// cells (text, colours, the whole row, cut with a mark), over no control in
// any state of log-entry mode (it gives way to the pick list), hidden in search
// mode and back in log-entry mode.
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
constexpr int kNoticeRow = 9, kNoticeLeft = 1, kWidth = static_cast<int>(kNoticeWidth);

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
    EXPECT_EQ(loud.RowText(kRow + kNoticeRow, kCol + kNoticeLeft, kWidth),
              "DUPE W1AW 20m CW: a 14:05:07 06-27-2026" + std::string(kWidth - 39, ' '));
    for (int c = 0; c < kWidth; ++c)
        EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft + c).attr, Attr(4, 15)) << c;
    // The cell left of it stays the window's.
    EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft - 1).attr, Attr(3, 3));
    // The row ends at the window's right border.
    EXPECT_EQ(kCol + kNoticeLeft + kWidth, f.Main().Left() + f.Main().Width() - 1);
    EXPECT_EQ(loud.At(kRow + kNoticeRow, kCol + kNoticeLeft + kWidth).attr, Attr(3, 15));
    // The caret stays in the call sign box.
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());

    // A text longer than the row is cut in its middle, with the mark.
    const std::string longer =
        "W1AW worked on 40m SSB, 15m CW, 10m CW, 6m CW, 2m VOICE, 70cm CW and "
        "1.25m DATA";
    ASSERT_GT(longer.size(), kNoticeWidth);
    notice.Set(NoticeSlot::call, longer, false);
    const Screen& quiet = f.Screen();
    const std::string row = quiet.RowText(kRow + kNoticeRow, kCol + kNoticeLeft, kWidth);
    EXPECT_EQ(row.substr(0, 47), longer.substr(0, 47));
    EXPECT_EQ(row[47], '~');
    EXPECT_EQ(row.substr(48), longer.substr(longer.size() - 24));
    EXPECT_EQ(quiet.At(kRow + kNoticeRow, kCol + kNoticeLeft).attr, Attr(3, 0));
}

TEST(NoticeLine, LiesOverNoControlOfLogEntryModeAndGivesWayToThePickList) {
    ProgramFixture f;
    f.Start();
    const std::string text = "DUPE W1AW 20m CW: station-in-the-big-tent 14:05 06-27 +2";
    f.Prog().Notice().Set(NoticeSlot::call, text, true);
    const Notice& notice = f.Get<Notice>("Notice");
    ListBox& List2 = f.Get<ListBox>("List2");
    for (const bool pickList : {false, true}) {
        List2.SetVisible(pickList ? -1 : 0);
        f.Get<Label>("Label3").SetVisible(pickList ? -1 : 0);
        const int right = notice.Left() + notice.Room();
        for (const auto& c : f.Main().Controls()) {
            if (c.get() == &notice || !c->Shown() || c->Kind() == ControlKind::MenuItem) continue;
            const bool apart = c->Top() + c->Height() <= notice.Top() ||
                               notice.Top() + notice.Height() <= c->Top() ||
                               c->Left() + c->Width() <= notice.Left() || right <= c->Left();
            EXPECT_TRUE(apart) << c->Name() << (pickList ? " with the pick list" : "");
        }
        const Screen& s = f.Screen();
        const std::string row = s.RowText(kRow + kNoticeRow, kCol + kNoticeLeft, kWidth);
        if (!pickList) {
            EXPECT_EQ(row.substr(0, text.size()), text);
        } else {
            // Cut before the pick list, with the mark; the pick list's first row is its own.
            EXPECT_EQ(notice.Room(), List2.Left() - notice.Left() - 1);
            EXPECT_EQ(row.substr(0, notice.Room()), text.substr(0, notice.Room() - 1) + "~");
            EXPECT_EQ(s.At(kRow + kNoticeRow, kCol + List2.Left()).attr,
                      s.At(kRow + kNoticeRow + 1, kCol + List2.Left()).attr);
        }
    }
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
