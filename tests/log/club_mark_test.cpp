// SPDX-License-Identifier: GPL-3.0-or-later
// The station mark (which laptop writes a station's log, its clock and zone)
// and the club's clock: a start refused in a station another laptop uses, a
// laptop whose clock or zone is off told so, none with the clocks right.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/station_file.h"
#include "log/club/club_clock.h"
#include "log/club/station_keeper.h"
#include "log/club/station_mark.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::TempDir;
using testing::WriteFile;

const std::int64_t kNow = *ParseUtcText("2026-06-27T18:05:03Z");

StationMark Mark(const char* laptop, std::int64_t clock = kNow, int offset = -240) {
    return {laptop, kNow - 300, clock, "America/New_York", offset};
}

TEST(StationMark, ReadsBackWhatItWritesAndRejectsWhatIsNoMark) {
    const StationMark mark = Mark("tent-2");
    EXPECT_EQ(ParseStationMark(FormatStationMark(mark)), mark);
    EXPECT_NE(FormatStationMark(mark).find("laptop = \"tent-2\"\nsince = \"2026-06-27T18:00:03Z\""),
              std::string::npos);
    EXPECT_FALSE(ParseStationMark("").has_value());
    EXPECT_FALSE(ParseStationMark("laptop = \"\"\n").has_value());
    EXPECT_FALSE(ParseStationMark(std::string(5000, 'x') + "\nlaptop = \"late\"\n").has_value());
    // A name that would break the file's quoting loses the bytes that would.
    EXPECT_EQ(ParseStationMark(FormatStationMark(Mark("a\"b\\c\nd")))->laptop, "abcd");
    EXPECT_FALSE(ParseUtcText("2026-13-27T18:05:03Z").has_value());
    EXPECT_EQ(UtcText(kNow), "2026-06-27T18:05:03Z");
}

TEST(StationMark, AStationInUseByAnotherLaptopIsRefusedWithWhatToDo) {
    TempDir dir;
    ASSERT_TRUE(WriteStationMark(dir.path(), Mark("tent-2", kNow - 600)).ok());
    const auto found = ReadStationMark(dir.path());
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(StationInUse(found, "a", "tent-2", kNow).has_value());
    EXPECT_FALSE(StationInUse(std::nullopt, "a", "tent-3", kNow).has_value());
    const auto refusal = StationInUse(found, "a", "tent-3", kNow);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal,
              "station a is in use by the laptop \"tent-2\" since 2026-06-27T18:00:03Z (its clock "
              "last read 2026-06-27T17:55:03Z, 10 min ago by this laptop's clock). Each "
              "station's log has one writer: log on that laptop, or start this one in a station "
              "folder of its own. If that laptop is dead or gone for good, start here with "
              "--take-over to continue station a's log on this laptop.");
    RemoveStationMark(dir.path(), "tent-3");
    EXPECT_TRUE(ReadStationMark(dir.path()).has_value());
    RemoveStationMark(dir.path(), "tent-2");
    EXPECT_FALSE(ReadStationMark(dir.path()).has_value());
}

// The marks as they lie on this laptop's disk: `arrived` by its file times.
FoundMark Found(const char* laptop, std::int64_t clock, std::int64_t arrived, int offset = -240) {
    return {Mark(laptop, clock, offset), arrived};
}

struct ClockCase {
    const char* what;
    std::int64_t ownClock;            // this laptop's clock reading when it wrote its mark
    std::vector<std::int64_t> leads;  // how far each other laptop's clock is ahead of the truth
    std::vector<std::string> notices;
};

TEST(ClubClock, ALaptopOffByMoreThanAMinuteIsToldAndNoneWithTheClocksRight) {
    constexpr std::int64_t kHours2 = 2 * 3600;
    const ClockCase cases[] = {
        {"all right", kNow, {0, 5}, {}},
        {"within a minute", kNow + 50, {0, -40}, {}},
        {"this one two hours ahead",
         kNow + kHours2,
         {0, 0},
         {"CLOCK: this laptop 2 h 0 min ahead of s0, s1"}},
        {"this one ahead of many: those that fit named, the rest counted",
         kNow + kHours2,
         std::vector<std::int64_t>(12, 0),
         {"CLOCK: this laptop 2 h 0 min ahead of s0, s1, s2, s3, s4, s5 +6 more"}},
        {"this one behind",
         kNow - 600,
         {0, 3, -2},
         {"CLOCK: this laptop 10 min behind s0, s1, s2"}},
        {"another one ahead: not this one's fault", kNow, {kHours2, 0, 0}, {}},
        {"of three laptops, the one ahead is not this one", kNow, {kHours2, 0}, {}},
        {"two laptops: both are told",
         kNow,
         {kHours2},
         {"CLOCK: 2 h 0 min off station s0's clock"}},
        {"two laptops seen from the one ahead",
         kNow + kHours2,
         {0},
         {"CLOCK: 2 h 0 min off station s0's clock"}},
    };
    for (const ClockCase& c : cases) {
        // This laptop's file system stamps the truth (kNow) on every mark;
        // each laptop wrote its mark 2 s before it arrived.
        const FoundMark own = Found("me", c.ownClock, kNow);
        std::vector<StationClock> others;
        for (std::size_t i = 0; i < c.leads.size(); ++i) {
            const std::string n = std::to_string(i);
            others.push_back({"s" + n, Found(("l" + n).c_str(), kNow - 2 + c.leads[i], kNow)});
        }
        EXPECT_EQ(ClockNotices(own, others, std::nullopt), c.notices) << c.what;
    }
}

TEST(ClubClock, AMarkNotRefreshedForThreeMinutesIsNotCompared) {
    const FoundMark own = Found("me", kNow, kNow);
    const std::vector<StationClock> dead = {{"s0", Found("l0", kNow - 7200 - 200, kNow - 200)}};
    EXPECT_TRUE(ClockNotices(own, dead, std::nullopt).empty());
}

TEST(ClubClock, TheFileTimesMayRunByAnotherClockThanThisProgramsOwn) {
    // Under a clock faked for this program alone the file times stay true:
    // the comparison goes through this laptop's own mark and still holds.
    const FoundMark own = Found("me", kNow + 7200, kNow);
    const std::vector<StationClock> others = {{"s0", Found("l0", kNow - 1, kNow)},
                                              {"s1", Found("l1", kNow - 2, kNow)}};
    ASSERT_EQ(ClockNotices(own, others, std::nullopt).size(), 1u);
    const FoundMark shifted = Found("me", kNow + 7200, kNow + 7200);
    const std::vector<StationClock> seen = {{"s0", Found("l0", kNow - 1, kNow + 7200)},
                                            {"s1", Found("l1", kNow - 2, kNow + 7200)}};
    ASSERT_EQ(ClockNotices(shifted, seen, std::nullopt).size(), 1u);
}

TEST(ClubClock, AZoneOtherThanTheClubsIsNamed) {
    FoundMark own = Found("me", kNow, kNow, 0);
    own.mark.timeZone = "Etc/UTC";
    std::vector<StationClock> others = {{"s0", Found("l0", kNow, kNow)},
                                        {"s1", Found("l1", kNow, kNow)}};
    EXPECT_EQ(ClockNotices(own, others, std::nullopt),
              (std::vector<std::string>{"TIME ZONE: UTC+00:00, the club UTC-04:00"}));
    const FoundMark right = Found("me", kNow, kNow);
    EXPECT_TRUE(ClockNotices(right, others, std::nullopt).empty());
    // The station file's zone holds even against most laptops.
    const ClubZone utc{"UTC", 0};
    EXPECT_EQ(ClockNotices(right, others, utc).size(), 1u);
    EXPECT_TRUE(ClockNotices(own, others, utc).empty());
    EXPECT_EQ(ZoneOffsetMinutes("UTC", kNow), 0);
    EXPECT_EQ(ZoneOffsetMinutes("America/New_York", kNow), -240);
    EXPECT_FALSE(ZoneOffsetMinutes("Mars/Olympus", kNow).has_value());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(StationKeeper, ClaimsRefreshesAndReleasesTheStation) {
    TempDir dir;
    {
        StationKeeper keeper(dir.path(), "a", "tent-1");
        EXPECT_FALSE(keeper.Claim(false, kNow).has_value());
        const auto refreshed = keeper.Refresh(kNow + 60);
        ASSERT_TRUE(refreshed.has_value());
        EXPECT_EQ(refreshed->mark.since, kNow);
        EXPECT_EQ(ReadStationMark(dir.path())->mark.clock, kNow + 60);

        StationKeeper second(dir.path(), "a", "tent-2");
        const auto refusal = second.Claim(false, kNow + 70);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find("\"tent-1\""), std::string::npos);
    }
    EXPECT_FALSE(ReadStationMark(dir.path()).has_value());
}

TEST(StationKeeper, ATakeOverReplacesTheDeadLaptopsMarkAndTheOldOneGivesWay) {
    TempDir dir;
    StationKeeper dead(dir.path(), "a", "tent-1");
    ASSERT_FALSE(dead.Claim(false, kNow).has_value());
    StationKeeper spare(dir.path(), "a", "spare");
    EXPECT_FALSE(spare.Claim(true, kNow + 600).has_value());
    ASSERT_TRUE(spare.TookOverFrom().has_value());
    EXPECT_EQ(spare.TookOverFrom()->laptop, "tent-1");
    EXPECT_EQ(ReadStationMark(dir.path())->mark.laptop, "spare");
    // The old laptop comes back to life: it does not write over the spare's mark.
    EXPECT_FALSE(dead.Refresh(kNow + 660).has_value());
    EXPECT_NE(dead.TakeMessage().find("STOP: spare took station a over"), std::string::npos);
    // Said once, and standing for as long as the spare holds the station.
    EXPECT_FALSE(dead.Refresh(kNow + 720).has_value());
    EXPECT_TRUE(dead.TakeMessage().empty());
    EXPECT_EQ(dead.LostTo(), "STOP: spare took station a over");
    EXPECT_TRUE(spare.LostTo().empty());
    dead.Release();
    EXPECT_EQ(ReadStationMark(dir.path())->mark.laptop, "spare");
    EXPECT_TRUE(spare.Refresh(kNow + 670).has_value());
}

TEST(StationMark, AMarkOrStationFileThatIsNoSmallFileIsPassedOverAtOnce) {
    // What another laptop may put in its folder or the club folder: garbage,
    // a huge file, a FIFO (never waited on), a link to a file that states no
    // size and never ends, a link that loops.
    TempDir dir;
    const std::string mark(kStationMarkName);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const std::string& p) { WriteFile(p, std::string(100, '\xff')); }},
        {"huge",
         [](const std::string& p) {
             WriteFile(p, "laptop = \"x\"\n");
             std::filesystem::resize_file(p, std::uintmax_t{1} << 31);
         }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"endless",
         [](const std::string& p) { std::filesystem::create_symlink("/proc/self/pagemap", p); }},
        {"loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
    };
    for (const Case& c : cases) {
        const std::string folder = dir.File(c.what);
        std::filesystem::create_directories(folder);
        c.make(folder + "/" + mark);
        c.make(folder + "/station.toml");
        EXPECT_FALSE(ReadStationMark(folder).has_value()) << c.what;
        EXPECT_FALSE(StationFileTimeZone(folder).has_value()) << c.what;
    }
}

TEST(StationMark, TheStationFilesTimeZoneIsReadFromItsTopLevel) {
    TempDir dir;
    EXPECT_FALSE(StationFileTimeZone(dir.path()).has_value());
    const std::string keys =
        "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
        "power_source = \"battery\"\n";
    WriteFile(dir.File("station.toml"), keys +
                                            "time_zone = \"America/Chicago\"  # the laptops' zone\n"
                                            "[stations.a]\ntime_zone = \"UTC\"\n");
    EXPECT_EQ(StationFileTimeZone(dir.path()), "America/Chicago");
    WriteFile(dir.File("station.toml"), keys + "[stations.a]\ntime_zone = \"UTC\"\n");
    EXPECT_FALSE(StationFileTimeZone(dir.path()).has_value());
}

// The station folders that station.toml names as GOTA stations, as the
// logger reads them for its dupe sets.
TEST(StationMark, TheStationFilesGotaStationIsTheTableWithGotaTrue) {
    TempDir dir;
    const std::string keys =
        "call = \"W1AW\"\nclass = \"2A\"\nsection = \"CT\"\npower_watts = 5\n"
        "power_source = \"battery\"\n";
    struct Case {
        std::string file;
        std::optional<std::string> gota;
    };
    const Case cases[] = {
        {keys + "[stations.a]\ntime_zone = \"UTC\"\n[stations.gota]\ngota = true\n"
                "call = \"N1GTA\"\n",
         "gota"},
        {keys + "[stations.\"club-gota\"]\r\n  gota = true   # the GOTA station\r\n"
                "  call = \"N1GTA\"\r\n",
         "club-gota"},
        {keys + "[stations.a]\ngota = false\n[stations.b]\ncall = \"N1GTA\"\n", std::nullopt},
        {keys + "gota = true\n[stations.a]\n", std::nullopt},
        {keys + "[stations.a\ngota = true\n", std::nullopt},
    };
    for (const Case& c : cases) {
        WriteFile(dir.File("station.toml"), c.file);
        std::optional<std::string> gota;
        if (auto station = fd::ReadClubStationFile(dir.path()))
            for (const auto& [name, settings] : station->stations)
                if (settings.gota) gota = name;
        EXPECT_EQ(gota, c.gota) << c.file;
    }
}

}  // namespace
}  // namespace qx
