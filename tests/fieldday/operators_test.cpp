// SPDX-License-Identifier: GPL-3.0-or-later
// Who made each contact: the operators' files joined to the logs by the
// laptops' clocks, the counts per operator, the youth and GOTA coach bonuses
// they prove, check's warnings and Cabrillo's OPERATORS.
#include "fieldday/operators.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/contact_line.h"
#include "fieldday/station_log.h"
#include "fieldday/writers.h"
#include "tests/platform/temp_dir.h"

namespace qx::fd {
namespace {

// 2026: the period is 18:00 UTC on June 27 to 20:59 UTC on June 28.
constexpr std::string_view kStationFile = R"(call = "W1XYZ"
class = "3A"
section = "CT"
power_watts = 100
power_source = "generator"
time_zone = "America/New_York"

[stations.a]
clock_offset = "+5m"

[stations.b]
time_zone = "UTC"

[stations.gota]
gota = true
call = "N1GTA"
)";

// Builds a log line whose date, exchange, band and mode are fixed, so tests differ by call sign
// and time alone. The stamp is HH:MM:SS as the laptop's clock shows it, not UTC.
std::string Contact(const std::string& call, const std::string& stamp) {
    return ContactLine(call, "2A EMA", stamp + " 06-27-2026", "20m CW", "N");
}

// Makes a sign-on in the laptop's local time, on the same date as Contact's lines. The parsed
// stamp is dereferenced unchecked, so it must be a valid HH:MM:SS.
SignOn On(const std::string& stamp, std::string call, bool youth = false, std::string coach = {}) {
    return {.local = *ParseStamp(stamp + " 06-27-2026"),
            .call = std::move(call),
            .youth = youth,
            .coach = std::move(coach)};
}

// Builds in memory what ReadStationLogs would give for a log and its operators' file, touching no
// disk. The station's name is derived from the log's name, so "a/quorvex.log" must keep its folder
// to get the clock settings of [stations.a]. The sign-ons are sorted here, so callers may pass
// them in any order.
StationLog Log(std::string name, std::vector<std::string> entries, std::vector<SignOn> signOns) {
    StationLog log{.name = name, .entries = entries, .station = StationNameOf(name)};
    log.operators = {.file = name + ".ops", .byTime = SortedByTime(std::move(signOns))};
    return log;
}

// The extra text lands after the [stations.gota] table, so it has to open with a table header of
// its own such as [bonuses]; bare keys would be read as belonging to the GOTA station.
Station StationWith(std::string_view bonuses = "") {
    return ParseStation(std::string(kStationFile) + std::string(bonuses), "station.toml");
}

TEST(Operators, EachContactIsTheOperatorsSignedOnAtItsTimeOnItsLaptopsClock) {
    // On laptop a, 14:10:00 less 5 minutes is 14:05:00 in New York, which is 18:05:00 UTC in June.
    // Its four contacts therefore fall at 18:02:00, 18:05:00, 18:24:59 and 18:25:00 UTC, all in
    // the first hour of the period, while laptop b's falls at 19:00:00.
    const Station station = StationWith();
    // Laptop a keeps New York time 5 minutes fast; laptop b keeps UTC.
    const FieldDayEntry entry =
        EntryOf({Log("a/quorvex.log",
                     {Contact("N1AA", "14:07:00"), Contact("N1AB", "14:10:00"),
                      Contact("N1AC", "14:29:59"), Contact("N1AD", "14:30:00")},
                     {On("14:10:00", "K1ABC"), On("14:30:00", "KD2YTH", true)}),
                 Log("b/quorvex.log", {Contact("N1BA", "19:00:00")}, {On("19:00:00", "N1DEF")})},
                &station);
    // Each contact in this test has a different call sign, so the call alone finds the contact to
    // check.
    struct Case {
        std::string_view call;
        std::string_view op;  // empty: nobody
    };
    const Case cases[] = {
        {"N1AA", ""},                           // before the first sign-on
        {"N1AB", "K1ABC"},                      // at the very second of the sign-on
        {"N1AC", "K1ABC"}, {"N1AD", "KD2YTH"},  // at the change: the new operator's
        {"N1BA", "N1DEF"},                      // the UTC laptop
    };
    for (const Case& c : cases) {
        auto contact =
            std::find_if(entry.contacts.begin(), entry.contacts.end(),
                         [&](const qx::fd::Contact& k) { return k.logged.Call() == c.call; });
        // This must be an ASSERT: the next line dereferences the iterator, which may not be done
        // at the end of the vector.
        ASSERT_NE(contact, entry.contacts.end()) << c.call;
        // A null result means that nobody was signed on at that time; the check below turns it
        // into the empty string the table uses.
        const SignOn* signOn = OperatorOf(entry, *contact);
        EXPECT_EQ(signOn ? signOn->call : std::string(), c.op) << c.call;
    }
    // The hour is the contact's in UTC, the clock's 5 minutes taken off.
    // (The other warning: no GOTA log was read.)
    ASSERT_EQ(entry.warnings.size(), 2u);
    EXPECT_EQ(entry.warnings[0],
              "a/quorvex.log: warning: 1 contact with no operator signed on, in the UTC hours "
              "2026-06-27 18:00 (1)");

    // The five contacts split into two for K1ABC, one each for KD2YTH and N1DEF, and one without
    // an operator, which is counted apart and gets no entry in the list.
    const OperatorsScore score = TallyOperators(entry);
    ASSERT_EQ(score.operators.size(), 3u);
    EXPECT_EQ(score.operators[0].call, "K1ABC");
    EXPECT_EQ(score.operators[0].total.cw, 2);
    EXPECT_EQ(score.operators[1].call, "KD2YTH");
    EXPECT_TRUE(score.operators[1].youth);
    EXPECT_EQ(score.youth, 1);
    EXPECT_EQ(score.withoutOperator, 1);
    const std::string rates = RatesTable(entry, RatesBy::operatorCall);
    // The row holds laptop a's four contacts under the 18:00 UTC hour: 1 with nobody (the "-"
    // column), 2 of K1ABC and 1 of KD2YTH. N1DEF shows 0 there, as that contact belongs to 19:00.
    // The header and the row are matched as one piece, so the widths of the columns are pinned
    // too.
    EXPECT_NE(rates.find("Hour (UTC)            -  K1ABC  KD2YTH  N1DEF  Total\n"
                         "2026-06-27 18:00      1      2       1      0      4\n"),
              std::string::npos)
        << rates;
}

// One set of logs is scored with three ledgers. The points stay at 20 for the one youth with a
// contact, whether the ledger leaves the count out, agrees with it or claims 3; a claim of 3 adds
// a warning and no points.
TEST(Operators, TheYouthBonusIsCountedFromTheFilesAndALedgerThatDiffersIsWarnedOf) {
    // The sign-on of KD2YTH at 14:30:00 comes between the two contacts, so the second one, at
    // 14:40:00, is the youth's.
    const std::vector<StationLog> logs = {
        Log("a/quorvex.log", {Contact("N1AA", "14:10:00"), Contact("N1AB", "14:40:00")},
            {On("14:00:00", "K1ABC"), On("14:30:00", "KD2YTH", true)}),
        // Signed on as youth, but no contact: not counted.
        Log("b/quorvex.log", {}, {On("18:00:00", "KD2ZZZ", true)})};
    struct Case {
        std::string_view bonuses;
        bool warned;
    };
    const Case cases[] = {
        {"", false}, {"\n[bonuses]\nyouth = 1\n", false}, {"\n[bonuses]\nyouth = 3\n", true}};
    for (const Case& c : cases) {
        const Station station = StationWith(c.bonuses);
        const FieldDayEntry entry = EntryOf(logs, &station);
        const Score score = ScoreEntry(entry, &station);
        auto youth = std::find_if(score.bonuses.begin(), score.bonuses.end(),
                                  [](const ScoredBonus& b) { return b.rule == "7.3.15"; });
        // Fails if the bonus line is missing, which matters for the empty ledger: the bonus has to
        // appear in the score though nothing was claimed.
        ASSERT_NE(youth, score.bonuses.end()) << c.bonuses;
        EXPECT_EQ(youth->points, 20) << c.bonuses;
        const bool warned =
            std::any_of(entry.warnings.begin(), entry.warnings.end(), [](const std::string& w) {
                return w.find(
                           "youth = 3 in [bonuses], but the "
                           "operators' files sign on 1") != std::string::npos;
            });
        EXPECT_EQ(warned, c.warned) << c.bonuses;
        const std::string summary = EntrySummary(entry, station, score);
        EXPECT_NE(summary.find("  KD2YTH (youth)    1: 20m CW 1\n"), std::string::npos) << summary;
    }
}

TEST(Operators, TheGotaCoachBonusNeedsACoachSignedOnForTenGotaContacts) {
    // The two values lie on either side of the threshold of ten. For 9 the second sign-on is at
    // 15:09:00, the time of the tenth contact; a contact at the second of a change goes to the new
    // sign-on, so 15:00 to 15:08 leaves nine coached. For 10 the change is at 15:10:00 and ten are
    // coached.
    for (const int coached : {9, 10}) {
        std::vector<std::string> entries;
        // Twelve contacts one minute apart, N2AA at 15:00:00 to N2AL at 15:11:00, so some remain
        // after the coach has left in both rounds.
        for (int i = 0; i < 12; ++i) {
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "15:%02d:00", i);
            entries.push_back(Contact("N2A" + std::string(1, static_cast<char>('A' + i)), stamp));
        }
        // The coach signs on with the first contact and leaves after `coached`.
        const std::string leaves =
            "15:" + std::string(coached < 10 ? "0" : "") + std::to_string(coached) + ":00";
        const Station station = StationWith("\n[bonuses]\ngota_coach = true\n");
        // The folder "gota" ties the log to [stations.gota], whose gota flag makes these GOTA
        // contacts. Both sign-ons are the same operator and differ in the coach alone.
        const FieldDayEntry entry =
            EntryOf({Log("gota/quorvex.log", entries,
                         {On("15:00:00", "KD2YTH", true, "W1XYZ"), On(leaves, "KD2YTH", true)})},
                    &station);
        const Score score = ScoreEntry(entry, &station);
        auto coach = std::find_if(score.bonuses.begin(), score.bonuses.end(),
                                  [](const ScoredBonus& b) { return b.rule == "7.3.13.2"; });
        ASSERT_NE(coach, score.bonuses.end());
        EXPECT_EQ(coach->points, coached >= 10 ? 100 : 0) << coached << ": " << coach->detail;
        const std::string summary = EntrySummary(entry, station, score);
        // The operator keeps all twelve contacts in both rounds: a change of coach must not split
        // the operator's count.
        EXPECT_NE(summary.find("GOTA operators and their contacts:\n  KD2YTH: 12\n"),
                  std::string::npos)
            << summary;
        // The number coached is reported at 9 as well, when the bonus is worth 0 points, so the
        // reader can see how far the claim is from being met.
        EXPECT_NE(summary.find("W1XYZ, " + std::to_string(coached) + " GOTA contacts coached"),
                  std::string::npos)
            << summary;
    }
}

// Here the logs and operators' files go through the disk, so the way a log finds its operators'
// file is tested along with the parsing.
TEST(Operators, TheFilesBesideTheLogsAreReadAndABadLineIsNamedByItsNumber) {
    qx::testing::TempDir dir;
    const std::string a = dir.path() + "/a", b = dir.path() + "/b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    // These unnamed streams close at the end of their statements, so the files are complete before
    // ReadStationLogs opens them. Log lines are quoted and end in CR LF, unlike the plain lines of
    // the operators' files.
    std::ofstream(a + "/quorvex.log") << '"' << Contact("N1AA", "14:10:00") << "\"\r\n"
                                      << '"' << Contact("N1AB", "14:40:00") << "\"\r\n";
    // The bad line is the second of three, with good lines on both sides, so the check below shows
    // that lines are numbered from 1 and that the report names the right one.
    std::ofstream(a + "/quorvex.ops") << "14:00:00 06-27-2026 K1ABC\n"
                                      << "14:20:00 06-27-2026 K1ABC ypsilon\n"
                                      << "14:30:00 06-27-2026 KD2YTH youth\n";
    std::ofstream(b + "/quorvex.log") << '"' << Contact("N1BA", "19:00:00") << "\"\r\n";
    // Another laptop's "file" that would never end: looked at, not opened.
    ASSERT_EQ(::mkfifo((b + "/quorvex.ops").c_str(), 0600), 0);
    const Station station = StationWith();
    const FieldDayEntry entry =
        EntryOf(ReadStationLogs({a + "/quorvex.log", b + "/quorvex.log"}), &station);
    const std::string report = CheckReport(entry);
    EXPECT_NE(report.find(a + "/quorvex.ops:2: warning: unknown field \"ypsilon\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(b + "/quorvex.ops: warning: not read: a FIFO"), std::string::npos)
        << report;
    // With the FIFO left unread, laptop b has no sign-ons, so its single contact is reported as
    // having no operator instead of stopping the whole check.
    EXPECT_NE(report.find(b + "/quorvex.log: warning: 1 contact with no operator"),
              std::string::npos)
        << report;

    // A log copied under another name has its operators' file under that
    // name: the folder's quorvex.ops is another log's.
    std::ofstream(dir.path() + "/c.log") << '"' << Contact("N1CA", "14:10:00") << "\"\r\n";
    // A decoy with a call sign of its own: if the loader took the folder's quorvex.ops for c.log,
    // N0WRONG would turn up in the checks below.
    std::ofstream(dir.path() + "/quorvex.ops") << "14:00:00 06-27-2026 N0WRONG\n";
    std::ofstream(dir.path() + "/c.ops") << "14:00:00 06-27-2026 N1DEF\n";
    const std::vector<StationLog> copied = ReadStationLogs({dir.path() + "/c.log"});
    EXPECT_EQ(copied[0].operators.file, dir.path() + "/c.ops");
    ASSERT_EQ(copied[0].operators.byTime.size(), 1u);
    EXPECT_EQ(copied[0].operators.byTime[0].call, "N1DEF");

    // The entry still consists of logs a and b alone, so N1DEF from the copied log must not appear
    // among the operators.
    const std::string cabrillo = CabrilloLog(entry, station, ScoreEntry(entry, &station),
                                             {.id = "quorvex-fd", .version = "1"});
    // The line breaks on both sides make this a match of the whole line, so an extra operator at
    // the end would fail it.
    EXPECT_NE(cabrillo.find("\r\nOPERATORS: K1ABC KD2YTH\r\n"), std::string::npos) << cabrillo;
}

}  // namespace
}  // namespace qx::fd
