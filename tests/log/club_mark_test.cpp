// SPDX-License-Identifier: GPL-3.0-or-later
// The station mark (which laptop writes a station's log, its clock and zone)
// and the club's clock: a start refused in a station another laptop uses, a
// laptop whose clock or zone is off told so, none with the clocks right.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return {laptop, kNow - 300, clock, "America/New_York", offset, "", "", 0, 0};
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

// Where the station is on the air rides in the mark; a mark without those
// keys (an earlier version's) still reads, as a station on no band, and a
// band/mode or operator too long to be one is left out.
TEST(StationMark, WhereTheStationIsOnTheAirReadsBackAndAnOldMarkStillReads) {
    StationMark mark = Mark("tent-2");
    mark.bandMode = "20m CW";
    mark.bandModeSince = kNow - 120;
    mark.operatorCall = "K1ABC";
    mark.lastContact = kNow - 30;
    const std::string text = FormatStationMark(mark);
    EXPECT_EQ(ParseStationMark(text), mark);
    EXPECT_NE(text.find("band_mode = \"20m CW\"\nband_mode_since = \"2026-06-27T18:03:03Z\"\n"
                        "operator = \"K1ABC\"\nlast_contact = \"2026-06-27T18:04:33Z\"\n"),
              std::string::npos)
        << text;
    // The earlier version's mark: no such keys written, none read.
    const StationMark old = Mark("tent-3");
    EXPECT_EQ(FormatStationMark(old).find("band_mode"), std::string::npos);
    EXPECT_EQ(ParseStationMark(FormatStationMark(old)), old);
    const auto odd = ParseStationMark("laptop = \"x\"\nband_mode = \"" + std::string(40, 'b') +
                                      "\"\noperator = \"" + std::string(40, 'K') +
                                      "\"\nlast_contact = \"soon\"\n");
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->bandMode, "");
    EXPECT_EQ(odd->operatorCall, "");
    EXPECT_EQ(odd->lastContact, 0);
}

// A key changes only what is kept; the mark is written at the next second's
// look, once however often the place changed in between.
TEST(StationKeeper, WhereTheStationIsOnTheAirIsWrittenOnlyWhenItChanged) {
    TempDir dir;
    StationKeeper keeper(dir.path(), "a", "tent-1");
    ASSERT_FALSE(keeper.Claim(false, kNow).has_value());
    EXPECT_FALSE(keeper.WriteOnAir(kNow + 1).has_value());
    keeper.SetOnAir({.bandMode = "40m SSB"}, kNow + 2);
    keeper.SetOnAir({.bandMode = "20m CW"}, kNow + 3);
    EXPECT_EQ(ReadStationMark(dir.path())->mark.bandMode, "");
    const auto written = keeper.WriteOnAir(kNow + 4);
    ASSERT_TRUE(written.has_value());
    const StationMark read = ReadStationMark(dir.path())->mark;
    EXPECT_EQ(read.bandMode, "20m CW");
    EXPECT_EQ(read.bandModeSince, kNow + 3);
    EXPECT_EQ(read.clock, kNow + 4);
    EXPECT_FALSE(keeper.WriteOnAir(kNow + 5).has_value());
    // A contact on the same band keeps the time it came to the band.
    keeper.SetOnAir({.bandMode = "20m CW", .lastContact = kNow + 6}, kNow + 6);
    ASSERT_TRUE(keeper.WriteOnAir(kNow + 7).has_value());
    EXPECT_EQ(ReadStationMark(dir.path())->mark.bandModeSince, kNow + 3);
    EXPECT_EQ(ReadStationMark(dir.path())->mark.lastContact, kNow + 6);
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
        {"two laptops: both are told they differ, neither that it is wrong",
         kNow,
         {kHours2},
         {"CLOCK: this laptop and s0 differ by 2 h 0 min"}},
        {"two laptops seen from the one ahead",
         kNow + kHours2,
         {0},
         {"CLOCK: this laptop and s0 differ by 2 h 0 min"}},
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
    // The others gone stale, one left running two hours off: the two differ,
    // and the club's zone, kept by this laptop alone, says which is wrong.
    const std::vector<StationClock> oneLeft = {{"s0", Found("l0", kNow - 400, kNow - 400)},
                                               {"s1", Found("l1", kNow - 400, kNow - 400)},
                                               {"e", Found("le", kNow + 7200 - 2, kNow, -120)}};
    EXPECT_EQ(ClockNotices(own, oneLeft, std::nullopt),
              (std::vector<std::string>{"CLOCK: this laptop and e differ by 2 h 0 min",
                                        "TIME ZONE: this laptop UTC-04:00, e UTC-02:00"}));
    const ClubZone eastern{"America/New_York", -240};
    EXPECT_TRUE(ClockNotices(own, oneLeft, eastern).empty());
    FoundMark wrongZone = own;
    wrongZone.mark.utcOffsetMinutes = -120;
    const std::vector<StationClock> right = {{"e", Found("le", kNow + 7200 - 2, kNow)}};
    EXPECT_EQ(ClockNotices(wrongZone, right, eastern).front(),
              "CLOCK: this laptop 2 h 0 min behind e");
}

TEST(ClubClock, TheClubUnheardOfIsSaidWithTheTimeOfItsLastMark) {
    const FoundMark own = Found("me", kNow, kNow);
    // 18:00:03 UTC is 14:00 in New York.
    const std::vector<StationClock> gone = {{"a", Found("la", kNow - 302, kNow - 300)},
                                            {"b", Found("lb", kNow - 402, kNow - 400)}};
    EXPECT_EQ(ClubSilence(own, gone, -240),
              "CLUB: not heard from since 14:00; dupes may be missed");
    std::vector<StationClock> oneHeard = gone;
    oneHeard.push_back({"c", Found("lc", kNow - 30, kNow - 30)});
    EXPECT_FALSE(ClubSilence(own, oneHeard, -240).has_value());
    EXPECT_FALSE(ClubSilence(own, {}, -240).has_value());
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

namespace qx {
namespace {

// A process id that no running process has: a child already reaped.
long DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST(StationKeeper, TheSparesTakeOverHoldsWhenTheRevivedLaptopsMarkMeetsIt) {
    // b's laptop died; the spare d took the station over while b was away;
    // b, restarted still apart from the club, took its own leftover back.
    // When the Wi-Fi returns, either mark may lie in the mark's place and the
    // other in a conflict copy beside it: the take-over holds both ways.
    for (const bool revivedWonTheFile : {false, true}) {
        TempDir here, there;
        StationKeeper spare(here.path(), "b", "tent-d", DefaultFileOps(), "run-d");
        StationKeeper revived(there.path(), "b", "tent-b", DefaultFileOps(), "run-b2");
        StationMark dead = Mark("tent-b", kNow - 900);
        dead.run = "run-b1";
        dead.claim = 1;
        dead.boot = "another boot";
        ASSERT_TRUE(WriteStationMark(here.path(), dead).ok());
        ASSERT_TRUE(WriteStationMark(there.path(), dead).ok());
        ASSERT_FALSE(spare.Claim(true, kNow).has_value());
        ASSERT_FALSE(revived.Claim(false, kNow + 60).has_value());
        EXPECT_EQ(ReadStationMark(there.path())->mark.claim, 1);
        EXPECT_EQ(ReadStationMark(here.path())->mark.claim, 2);

        // Syncthing joins the two folders: the same files on both sides.
        const std::string d = FormatStationMark(ReadStationMark(here.path())->mark);
        const std::string b = FormatStationMark(ReadStationMark(there.path())->mark);
        const std::string copy = "quorvex.sync-conflict-20260627-181003-ABCDEFG.laptop";
        for (const std::string& folder : {here.path(), there.path()}) {
            WriteFile(folder + "/quorvex.laptop", revivedWonTheFile ? b : d);
            WriteFile(folder + "/" + copy, revivedWonTheFile ? d : b);
        }
        EXPECT_FALSE(spare.Check(kNow + 70)) << revivedWonTheFile;
        EXPECT_TRUE(revived.Check(kNow + 70)) << revivedWonTheFile;
        EXPECT_EQ(revived.LostTo(), "STOP: tent-d took station b over");
        EXPECT_EQ(revived.Holder()->laptop, "tent-d");
        EXPECT_TRUE(spare.LostTo().empty());
        // The spare's mark is in place again, the copy gone; the revived
        // laptop writes no mark any more.
        EXPECT_EQ(ReadStationMark(here.path())->mark.laptop, "tent-d");
        EXPECT_FALSE(std::filesystem::exists(here.path() + "/" + copy));
        EXPECT_FALSE(revived.Refresh(kNow + 120).has_value());
        EXPECT_TRUE(spare.Refresh(kNow + 120).has_value());
    }
}

TEST(StationKeeper, AnotherRunOfThisLaptopsNameIsAnotherWriterUnlessItHasEnded) {
    struct Case {
        const char* what;
        std::string run, boot;
        long pid;
        std::int64_t clock;
        bool refused;
    };
    const Case cases[] = {
        {"a copy of the folder, its run going on here", "run-1", ThisBootId(), getpid(), kNow,
         true},
        {"a clone's fresh mark", "run-1", "the clone's boot", 1, kNow - 20, true},
        {"a leftover of a run killed here", "run-1", ThisBootId(), DeadPid(), kNow - 20, false},
        {"a leftover of an earlier boot", "run-1", "an earlier boot", 1, kNow - 3600, false},
        {"a mark of the earlier version", "", "", 0, kNow - 20, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        StationMark mark = Mark("tent-2", c.clock);
        mark.run = c.run;
        mark.boot = c.boot;
        mark.pid = c.pid;
        ASSERT_TRUE(WriteStationMark(dir.path(), mark).ok());
        StationKeeper second(dir.path(), "a", "tent-2", DefaultFileOps(), "run-2");
        const auto plan = second.Look(false, kNow);
        EXPECT_EQ(!plan, c.refused) << c.what;
        if (!plan) {
            EXPECT_NE(plan.error().find("--laptop NAME"), std::string::npos) << c.what;
            EXPECT_NE(plan.error().find("share this name"), std::string::npos) << c.what;
            continue;
        }
        EXPECT_EQ(plan.value().kind, StationKeeper::ClaimKind::leftover) << c.what;
        second.Claim(plan.value(), kNow);
        EXPECT_EQ(ReadStationMark(dir.path())->mark.run, "run-2") << c.what;
    }
}

}  // namespace
}  // namespace qx
