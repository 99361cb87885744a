// SPDX-License-Identifier: GPL-3.0-or-later
// The club log through every writer, compared with golden bytes, and its
// score worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>

#include "fieldday/writers.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

using testing::ClubEntry;
using testing::ClubLogs;
using testing::ClubStation;
using testing::ReadTestFile;

const Program kProgram{.id = "quorvex-fd", .version = "1.2.0"};

TEST(ClubGolden, EveryWriterGivesItsGoldenBytes) {
    const FieldDayEntry entry = ClubEntry();
    const Station station = ClubStation();
    const Score score = ScoreEntry(entry, &station);
    const date::sys_seconds created =
        date::sys_days{date::year{2026} / 6 / 29} + std::chrono::hours{12};
    EXPECT_EQ(CheckReport(entry), ReadTestFile("golden/check.txt"));
    EXPECT_EQ(ScoreText(score, &station), ReadTestFile("golden/score.txt"));
    EXPECT_EQ(ScoreJson(score), ReadTestFile("golden/score.json"));
    EXPECT_EQ(CabrilloLog(entry, station, score, kProgram), ReadTestFile("golden/cabrillo.log"));
    EXPECT_EQ(AdifLog(entry, station, kProgram, created), ReadTestFile("golden/adif.adi"));
    EXPECT_EQ(CabrilloLog(entry, station, score, kProgram, "N1GTA"),
              ReadTestFile("golden/cabrillo-gota.log"));
    EXPECT_EQ(AdifLog(entry, station, kProgram, created, "N1GTA"),
              ReadTestFile("golden/adif-gota.adi"));
    EXPECT_EQ(DupeSheet(entry, &station), ReadTestFile("golden/dupes.txt"));
    EXPECT_EQ(EntrySummary(entry, station, score), ReadTestFile("golden/summary.txt"));
    EXPECT_EQ(EntrySummaryJson(entry, station, score), ReadTestFile("golden/summary.json"));
    EXPECT_EQ(RatesTable(entry), ReadTestFile("golden/rates.txt"));
}

// The club log, contact by contact (laptop clocks on EDT, UTC-4, but club-b's
// on UTC and club-c's 1 h 2 min behind EDT, as the station file says; the
// period is 2026-06-27 18:00 to 2026-06-28 20:59 UTC):
//
//   club-a 1  W1AW   20m CW     18:00Z           counts   CW
//   club-a 2  K1ABC  20m CW     18:05Z           counts   CW
//   club-a 3  N2XYZ  20m CW     17:59Z           invalid  (a minute before the period)
//   club-a 4  k1abc  20m CW     19:10Z           dupe     (of club-a 2, letter case ignored)
//   club-a 5  VE3XX  40m SSB    00:30Z Sunday    counts   Phone
//   club-a 6  W9ZZZ  40m VOICE  "1E XX"          invalid  (no such section)
//   club-b 1  K1ABC  20m DATA   18:10Z           counts   Digital (another mode)
//   club-b 2  K1ABC  20m CW     18:20Z           dupe     (of club-a 2, across logs)
//   club-b 3  W5AAA  30m DATA                    invalid  (no contacts on 30m)
//   club-b 4  VE3XX  40m VOICE  00:45Z           dupe     (of club-a 5: VOICE and SSB are phone)
//   club-b 5  KH6BB  6m SSB     20:59:40Z Sunday counts   Phone (the period's last minute)
//   club-c 1-3, 6: errors (2m FM, empty call, 25:61:00, a note)  invalid
//   club-c 4  G4ABC  15m CW     "1A DX"          counts   CW
//   club-c 5  W1AW   2m SSB                      counts   Phone
//   club-gota 1  K1ABC 20m CW                    counts   GOTA (its own dupe set)
//   club-gota 2  VE3XX 40m SSB                   counts   GOTA
//   club-gota 3  K1ABC 20m CW                    dupe     (of club-gota 1)
//
// CW 3 x 2 + Digital 1 x 2 + Phone 3 x 1 = 11 QSO points; 100 W on a
// generator gives the multiplier 2; bonuses: GOTA 2 x 5, emergency power
// 3 x 100 (3A), media 100, 12 messages capped at 10 x 10, 7 youths capped at
// 5 x 20, the GOTA coach none (2 GOTA contacts, the coach needs 10) = 610;
// 11 x 2 + 610 = 632.
TEST(ClubGolden, ScoreWorkedByHand) {
    const Station station = ClubStation();
    const Score score = ScoreEntry(ClubEntry(), &station);
    EXPECT_EQ(score.total.cw, 3);
    EXPECT_EQ(score.total.digital, 1);
    EXPECT_EQ(score.total.phone, 3);
    EXPECT_EQ(score.dupes, 4);
    EXPECT_EQ(score.invalid, 3 + 4);
    EXPECT_EQ(score.qsoPoints, 3 * 2 + 1 * 2 + 3 * 1);
    EXPECT_EQ(score.multiplier, 2);
    EXPECT_EQ(score.gota.contacts, 2);
    EXPECT_EQ(score.gota.bonusPoints, 2 * 5);
    EXPECT_EQ(score.bonusPoints, 10 + 300 + 100 + 100 + 100);
    EXPECT_EQ(score.claimed, 11 * 2 + 610);
}

// A [stations.NAME] that names no log read is said, not silently dropped:
// without club-gota.log its table warns, and the score has no GOTA bonus.
TEST(ClubGolden, AStationTableWithoutItsLogIsAWarning) {
    std::vector<StationLog> logs = ClubLogs();
    logs.pop_back();
    const Station station = ClubStation();
    const FieldDayEntry entry = EntryOf(logs, &station);
    ASSERT_EQ(entry.warnings.size(), 1u);
    EXPECT_EQ(entry.warnings[0],
              "station.toml: warning: [stations.club-gota] is none of the stations read (club-a, "
              "club-b, club-c); its settings are not used");
    EXPECT_EQ(ScoreEntry(entry, &station).gota.contacts, 0);
    EXPECT_NE(CheckReport(entry).find(entry.warnings[0] + "\n"), std::string::npos);
}

TEST(ClubGolden, WithoutAStationFileThereIsNoMultiplier) {
    const Score score = ScoreEntry(ClubEntry(), nullptr);
    EXPECT_EQ(score.qsoPoints, 11);
    EXPECT_FALSE(score.multiplier);
    EXPECT_FALSE(score.claimed);
    const std::string json = ScoreJson(score);
    EXPECT_NE(json.find("\"multiplier\": null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"claimed_score\": null"), std::string::npos) << json;
    EXPECT_NE(ScoreText(score, nullptr).find("Power multiplier: none (no station file"),
              std::string::npos);
}

// The club with a GOTA station of 150 contacts (fixtures/gota-club): the
// laptops kept UTC. club.log has 12 entries: 5 calls the GOTA station worked
// too (each counts for both), the GOTA station's call N1GTA (left out: the
// parent may not work its GOTA station), W1AW on 20m CW, DATA and CW again
// (a dupe), VE3XX, G4ABC, KH6BB in the period's last minute. gota.log has 150
// calls that count, W1XYZ (left out: the GOTA station may not work its
// parent) and its first call again (a dupe of its own).
//
// CW 4 x 2 + Digital 2 x 2 + Phone 4 x 1 = 16 QSO points; 400 W gives the
// multiplier 1; bonuses: GOTA 150 x 5 = 750 (no limit since 2023),
// emergency power 25 claimed, 3 counted (3A) x 100 = 300, alternate power
// 100 (solar among the sources), GOTA coach 100 (150 GOTA contacts, at least
// 10), web submission 50 = 1300; 16 x 1 + 1300 = 1316.
std::vector<StationLog> GotaClubLogs() {
    std::vector<StationLog> logs;
    for (const char* name : {"club.log", "gota.log"})
        logs.push_back(
            testing::LogFromText(name, ReadTestFile(std::string("fixtures/gota-club/") + name)));
    return logs;
}

TEST(GotaClubGolden, EveryWriterOfEachCallGivesItsGoldenBytes) {
    const Station station =
        ParseStation(ReadTestFile("fixtures/gota-club/station.toml"), "station.toml");
    const FieldDayEntry entry = EntryOf(GotaClubLogs(), &station);
    const Score score = ScoreEntry(entry, &station);
    EXPECT_EQ(score.total.cw + score.total.digital + score.total.phone, 10);
    EXPECT_EQ(score.qsoPoints, 4 * 2 + 2 * 2 + 4 * 1);
    EXPECT_EQ(score.multiplier, 1);
    EXPECT_EQ(score.gota.contacts, 150);
    EXPECT_EQ(score.gota.bonusPoints, 750);
    EXPECT_EQ(score.bonusPoints, 750 + 300 + 100 + 100 + 50);
    EXPECT_EQ(score.claimed, 16 * 1 + 1300);
    EXPECT_EQ(score.dupes, 2);
    EXPECT_EQ(score.invalid, 2);

    const date::sys_seconds created =
        date::sys_days{date::year{2026} / 6 / 29} + std::chrono::hours{12};
    const std::string golden = "golden/gota-club/";
    EXPECT_EQ(CheckReport(entry), ReadTestFile(golden + "check.txt"));
    EXPECT_EQ(ScoreText(score, &station), ReadTestFile(golden + "score.txt"));
    EXPECT_EQ(ScoreJson(score), ReadTestFile(golden + "score.json"));
    EXPECT_EQ(EntrySummary(entry, station, score), ReadTestFile(golden + "summary.txt"));
    EXPECT_EQ(DupeSheet(entry, &station), ReadTestFile(golden + "dupes.txt"));
    EXPECT_EQ(CabrilloLog(entry, station, score, kProgram), ReadTestFile(golden + "cabrillo.log"));
    EXPECT_EQ(CabrilloLog(entry, station, score, kProgram, "N1GTA"),
              ReadTestFile(golden + "cabrillo-gota.log"));
    EXPECT_EQ(AdifLog(entry, station, kProgram, created), ReadTestFile(golden + "adif.adi"));
    EXPECT_EQ(AdifLog(entry, station, kProgram, created, "N1GTA"),
              ReadTestFile(golden + "adif-gota.adi"));

    // The sheets of the two calls: the GOTA station's 150 and its dupe on
    // its own, the main stations' without them.
    const std::string sheets = DupeSheet(entry, &station);
    const std::size_t gotaSheet = sheets.find("dupe sheet: N1GTA (GOTA station of W1XYZ)");
    ASSERT_NE(gotaSheet, std::string::npos);
    int worked = 0;
    int dupes = 0;
    for (std::size_t at = sheets.find(": ", gotaSheet + 60); at != std::string::npos;
         at = sheets.find(": ", at + 1)) {
        int w = 0;
        int d = 0;
        if (std::sscanf(sheets.c_str() + at, ": %d worked, %d dupe", &w, &d) == 2) {
            worked += w;
            dupes += d;
        }
    }
    EXPECT_EQ(worked, 150);
    EXPECT_EQ(dupes, 1);
    EXPECT_EQ(sheets.substr(0, gotaSheet).find("K2AKS"),
              std::string::npos);  // the GOTA station's alone
    EXPECT_NE(sheets.find("K2AKS", gotaSheet), std::string::npos);
}

}  // namespace
}  // namespace qx::fd
