// SPDX-License-Identifier: GPL-3.0-or-later
// The dupe notice on the main window, cell by cell, as the operator types:
// nothing for a call not worked, the loud DUPE line for the band and Field
// Day mode of Frequency/Mode, the quieter line for other band/modes, the line
// following a band/mode chosen anew, cleared when the call box is emptied or
// the contact recorded; the own contacts in the index as they are recorded;
// the club's word and the clock on the line, under the call's notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/club_session.h"
#include "core/contact_line.h"
#include "log/dupe_notices.h"
#include "log/own_contacts_index.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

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
    Type("w1a");
    EXPECT_EQ(f.Screen().RowText(kNoticeRow), before);  // nothing worked: no notice
    Type("w");
    EXPECT_EQ(Line(), Padded("DUPE W1AW 20m SSB: b 14:05 06-27"));
    EXPECT_EQ(Colour(), kLoud);
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());

    // Another band/mode: the quieter line, and back.
    f.Get<TextBox>("Text4").SetText("15m CW");
    f.Run();
    EXPECT_EQ(Line(), Padded("W1AW worked 20m SSB (b)"));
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

TEST_F(ClubNotice, TheClubsWordAndTheClockGiveWayToTheCallsNotice) {
    NoticeLine& line = f.Prog().Notice();
    line.Set(NoticeSlot::event, "station c skipped: not a log");
    EXPECT_EQ(Line(), Padded("station c skipped: not a log"));
    EXPECT_EQ(Colour(), kQuiet);
    line.Set(NoticeSlot::clock, "CLOCK: this laptop 2 h 0 min ahead of a, b", true);
    EXPECT_EQ(Line(), Padded("CLOCK: this laptop 2 h 0 min ahead of a, b"));
    EXPECT_EQ(Colour(), kLoud);
    Type("K9XYZ");
    EXPECT_EQ(Line(), Padded("K9XYZ worked 40m CW (b)"));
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
