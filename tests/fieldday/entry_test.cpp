// SPDX-License-Identifier: GPL-3.0-or-later
// Merging station logs: the local clock to UTC, the dupe rule, the standing
// of each contact.
#include "fieldday/entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

#include "core/contact_line.h"
#include "fieldday/score.h"
#include "fieldday/writers.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

std::string Entry(const std::string& call, const std::string& stamp, const std::string& bandMode,
                  const std::string& exchange = "2A EMA") {
    return ContactLine(call, exchange, stamp, bandMode, "N");
}

// The stamp `seconds` after 18:00 on 27 June 2026.
std::string StampAt(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d 06-27-2026", 18 + seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

FieldDayEntry Merge(const std::vector<StationLog>& logs, const std::string& zone = "UTC") {
    return MergeLogs(logs, LocalZone::Named(zone), std::nullopt);
}

std::vector<Standing> Standings(const FieldDayEntry& entry) {
    std::vector<Standing> standings;
    for (const Contact& contact : entry.contacts) standings.push_back(contact.standing);
    return standings;
}

TEST(LocalTime, SummerTimeIsTakenIntoAccount) {
    const LocalZone zone = LocalZone::Named("America/New_York");
    auto utc = [&](const std::string& stamp) {
        return date::format("%F %T", zone.ToUtc(*ParseStamp(stamp)));
    };
    EXPECT_EQ(utc("14:00:00 06-27-2026"), "2026-06-27 18:00:00");  // EDT, UTC-4
    EXPECT_EQ(utc("14:00:00 01-10-2026"), "2026-01-10 19:00:00");  // EST, UTC-5
    // 02:30 on the spring-forward night never happened; 01:30 in November twice.
    EXPECT_EQ(utc("02:30:00 03-08-2026"), "2026-03-08 07:00:00");
    EXPECT_EQ(utc("01:30:00 11-01-2026"), "2026-11-01 05:30:00");
    EXPECT_EQ(
        date::format("%F %T", LocalZone::Named("UTC").ToUtc(*ParseStamp("14:00:00 06-27-2026"))),
        "2026-06-27 14:00:00");
    EXPECT_THROW(LocalZone::Named("Mars/Olympus_Mons"), UnknownTimeZone);
}

TEST(LocalTime, TheRunningConversionAgreesAcrossTheSummerTimeChanges) {
    for (const std::string name : {"America/New_York", "Australia/Lord_Howe", "UTC"}) {
        const LocalZone zone = LocalZone::Named(name);
        LocalToUtc toUtc(zone);
        // Every 10 minutes through 2026, and back through the changes of March and November.
        date::local_seconds local{date::local_days{date::year{2026} / 1 / 1}};
        for (int i = 0; i < 6 * 24 * 365; ++i, local += std::chrono::minutes{10})
            ASSERT_EQ(toUtc(local), zone.ToUtc(local))
                << name << " " << date::format("%F %T", local);
        for (const auto day : {date::local_days{date::year{2026} / 3 / 8},
                               date::local_days{date::year{2026} / 11 / 1}})
            for (int minute = 0; minute < 6 * 60; minute += 7) {
                const date::local_seconds at{day + std::chrono::minutes{minute}};
                ASSERT_EQ(toUtc(at), zone.ToUtc(at)) << name << " " << date::format("%F %T", at);
            }
    }
}

// The contacts hold their own bytes: the entry reads the same when the logs,
// read from bytes or made one entry at a time, are gone, and so does a copy
// of the entry when the entry is gone.
TEST(Merge, TheContactsOutliveTheLogsTheyWereReadFrom) {
    std::optional<FieldDayEntry> entry;
    {
        StationLog made{.name = "a.log"};
        made.entries.push_back(Entry("k1abc", "19:00:00 06-27-2026", "20m CW", "3a ct"));
        // A NUL between quotes is dropped: that entry is rebuilt.
        const std::string bytes = "\"" + Entry("W1AW/3", "19:01:00 06-27-2026", "40m SSB") +
                                  "\"\r\n" + std::string("\"ju\0nk\"\r\n", 9);
        const std::vector<StationLog> logs{
            made, {.name = "b.log", .entries = LogEntries::Read(bytes), .station = "b"}};
        entry = Merge(logs);
        made.entries.push_back(Entry("N0CALL", "19:02:00 06-27-2026", "20m CW"));
    }
    const FieldDayEntry copy = *entry;
    entry.reset();
    ASSERT_EQ(copy.contacts.size(), 2u);
    EXPECT_EQ(copy.contacts[0].logged.Call(), "k1abc");
    EXPECT_EQ(copy.contacts[0].logged.ExchangeText(), "3a ct");
    EXPECT_EQ(copy.contacts[0].received->FieldDayClass(), "3A");
    EXPECT_EQ(copy.contacts[0].received->Section(), "CT");
    EXPECT_EQ(copy.contacts[1].logged.Call(), "W1AW/3");
    EXPECT_EQ(copy.contacts[1].logged.Band(), "40m");
    EXPECT_EQ(copy.contacts[1].logged.QslAnswer(), 'N');
    ASSERT_EQ(copy.problems.size(), 1u);  // "junk" is no contact line
    EXPECT_EQ(copy.problems[0].entry, 2u);
}

TEST(Dupes, SameCallBandAndFieldDayModeAcrossLogs) {
    const FieldDayEntry entry = Merge({
        {.name = "a.log",
         .entries = {Entry("K1ABC", "19:00:00 06-27-2026", "20m CW"),
                     Entry(" k1abc", "19:30:00 06-27-2026", "20m CW"),
                     Entry("K1ABC", "19:40:00 06-27-2026", "20m DATA"),
                     Entry("K1ABC", "19:50:00 06-27-2026", "40m CW"),
                     Entry("K1ABC", "20:00:00 06-27-2026", "20m VOICE")}},
        {.name = "b.log",
         .entries = {Entry("K1ABC", "18:30:00 06-27-2026", "20m SSB"),
                     Entry("K1ABC", "18:45:00 06-27-2026", "20m CW")}},
    });
    // In time order: b1 SSB, b2 CW, a1 CW, a2 CW, a3 DATA, a4 40m, a5 VOICE.
    EXPECT_EQ(
        Standings(entry),
        (std::vector<Standing>{Standing::counts, Standing::counts, Standing::dupe, Standing::dupe,
                               Standing::counts, Standing::counts, Standing::dupe}));
    // The earliest in time counts, whichever log it is in.
    EXPECT_EQ(entry.logNames[entry.contacts[1].log], "b.log");
    EXPECT_EQ(entry.contacts[2].dupeOf, 1u);
    EXPECT_EQ(entry.contacts[6].dupeOf, 0u);
}

TEST(CallHistory, CheckNamesACallThatSentTwoExchangesWithBothContacts) {
    const FieldDayEntry entry = Merge({
        {.name = "a.log",
         .entries = {Entry("K1ABC", "19:00:00 06-27-2026", "20m CW", "2A CT"),
                     Entry("W1AW", "19:10:00 06-27-2026", "20m CW", "3A CT"),
                     Entry("k1abc", "19:30:00 06-27-2026", "40m CW", "2a ct"),
                     Entry("K1ABC", "19:40:00 06-27-2026", "15m CW", "2A XX")}},
        {.name = "b.log",
         .entries = {Entry("K1ABC", "18:30:00 06-27-2026", "20m SSB", "2A CT"),
                     Entry("K1ABC", "20:00:00 06-27-2026", "80m CW", "3A CT"),
                     Entry("W1AW", "20:10:00 06-27-2026", "80m CW", "3A  CT")}},
    });
    const std::string report = CheckReport(entry);
    // Letter case and spaces are the same exchange; an exchange that does not
    // read is named as such, not as a second one.
    EXPECT_NE(report.find("b.log:2: warning: K1ABC sent 3A CT here and 2A CT at b.log:1\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("sent 2A CT here"), std::string::npos) << report;
    EXPECT_EQ(report.find("W1AW sent"), std::string::npos) << report;
    EXPECT_NE(report.find(": 0 errors, 2 warnings\n"), std::string::npos) << report;
}

TEST(Dupes, AContactThatDoesNotCountMakesNoDupe) {
    const FieldDayEntry entry =
        Merge({{.name = "a.log",
                .entries = {
                    Entry("K1ABC", "17:59:59 06-27-2026", "20m CW"),
                    Entry("K1ABC", "18:01:00 06-27-2026", "20m CW", "2A XX"),
                    Entry("K1 ABC", "18:01:30 06-27-2026", "20m CW"),
                    Entry("K1ABC", "18:02:00 06-27-2026", "20m CW"),
                }}});
    EXPECT_EQ(Standings(entry), (std::vector<Standing>{Standing::invalid, Standing::invalid,
                                                       Standing::invalid, Standing::counts}));
    EXPECT_EQ(
        entry.problems[2].message,
        "call sign \"K1 ABC\" has a space inside: left out of the score, the Cabrillo log and "
        "the ADIF file");
}

TEST(Merge, ProblemsComeByLogThenEntry) {
    const FieldDayEntry entry = Merge({
        {.name = "a.log",
         .entries = {"junk", Entry("K1ABC", "19:00:00 06-27-2026", "30m CW", "9Z")}},
        {.name = "b.log", .entries = {Entry("K1ABC", "19:00:00 06-27-2026", "20m CW")}},
    });
    ASSERT_EQ(entry.problems.size(), 3u);
    EXPECT_EQ(entry.problems[0].entry, 1u);
    EXPECT_EQ(entry.problems[0].severity, Severity::error);
    EXPECT_EQ(entry.problems[1].message,
              "30m: Field Day allows no contacts on this band; left out of the score and the "
              "Cabrillo log");
    EXPECT_EQ(entry.problems[2].message,
              "exchange \"9Z\" is not a Field Day class (1 and up, A-F) and an ARRL/RAC section "
              "or DX; left out of the score and the Cabrillo log");
    EXPECT_EQ(entry.entryCount, 3u);
}

// Logs longer than the part a thread reads, out of time order and with
// times shared within and across logs: the contacts still come in UTC time
// order, then log and entry, and the problems name the right entries.
TEST(Merge, LongLogsReadInPartsKeepTheirOrder) {
    StationLog a{.name = "a.log"};
    StationLog b{.name = "b.log"};
    std::vector<std::size_t> junk;
    for (int i = 0; i < 12000; ++i) {
        if (i % 1000 == 999) {
            a.entries.push_back("junk");
            junk.push_back(static_cast<std::size_t>(i) + 1);
        } else {
            a.entries.push_back(Entry("A" + std::to_string(i), StampAt(i * 7919 % 6000), "20m CW"));
        }
    }
    for (int i = 0; i < 5000; ++i)
        b.entries.push_back(Entry("B" + std::to_string(i), StampAt(i), "40m CW"));
    const FieldDayEntry entry = Merge({a, b});
    ASSERT_EQ(entry.contacts.size(), 17000u - junk.size());
    for (std::size_t i = 1; i < entry.contacts.size(); ++i) {
        const Contact& before = entry.contacts[i - 1];
        const Contact& after = entry.contacts[i];
        ASSERT_LT(std::tie(before.utc, before.log, before.entry),
                  std::tie(after.utc, after.log, after.entry))
            << i;
    }
    std::vector<std::size_t> errors;
    for (const Problem& problem : entry.problems)
        if (problem.severity == Severity::error) errors.push_back(problem.entry);
    EXPECT_EQ(errors, junk);
    EXPECT_EQ(Standings(entry), std::vector<Standing>(entry.contacts.size(), Standing::counts));
}

// More contacts than go to their places at a time, from logs whose parts
// run out at different times (one log early, one over the whole time, one
// in reverse order): each contact is the one of its log and entry, whole.
TEST(Merge, ContactsComeWholeFromLogsThatRunOutAtDifferentTimes) {
    const struct {
        const char* name;
        std::string letter;
        int count;
        const char* bandMode;
        int (*second)(int i, int count);
    } kinds[] = {
        {"early.log", "E", 30000, "20m CW", [](int i, int count) { return i * 3000 / count; }},
        {"whole.log", "W", 70000, "40m CW", [](int i, int count) { return i * 21599 / count; }},
        {"reverse.log", "R", 30000, "15m CW",
         [](int i, int count) { return 21599 - i * 21599 / count; }},
    };
    std::vector<StationLog> logs;
    for (const auto& kind : kinds) {
        StationLog& log = logs.emplace_back(StationLog{.name = kind.name});
        for (int i = 0; i < kind.count; ++i)
            log.entries.push_back(Entry(kind.letter + std::to_string(i),
                                        StampAt(kind.second(i, kind.count)), kind.bandMode));
    }
    const FieldDayEntry entry = Merge(logs);
    ASSERT_EQ(entry.contacts.size(), 130000u);
    for (std::size_t i = 0; i < entry.contacts.size(); ++i) {
        const Contact& contact = entry.contacts[i];
        ASSERT_LT(contact.log, logs.size()) << i;
        const auto& kind = kinds[contact.log];
        ASSERT_EQ(contact.logged.Call(), kind.letter + std::to_string(contact.entry - 1)) << i;
        ASSERT_EQ(contact.logged.Band(), std::string_view(kind.bandMode).substr(0, 3)) << i;
        ASSERT_EQ(contact.logged.ExchangeText(), "2A EMA") << i;
        ASSERT_EQ(contact.utc, date::sys_days{date::year{2026} / 6 / 27} + std::chrono::hours{18} +
                                   std::chrono::seconds{kind.second(
                                       static_cast<int>(contact.entry - 1), kind.count)})
            << i;
        if (i > 0) {
            const Contact& before = entry.contacts[i - 1];
            ASSERT_LT(std::tie(before.utc, before.log, before.entry),
                      std::tie(contact.utc, contact.log, contact.entry))
                << i;
        }
    }
}

// A contact's index and entry number are 32-bit words: more entries are
// refused by name, never wrapped.
TEST(Merge, MoreEntriesThanAContactsWordsHoldAreRefused) {
    EXPECT_NO_THROW(CheckEntryCount(kMostEntries));
    try {
        CheckEntryCount(kMostEntries + 1);
        ADD_FAILURE() << "no refusal";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(),
                     "the logs hold 4294967296 entries, more than the 4294967295 one entry is "
                     "made of");
    }
}

// A laptop whose clock lost its date may stamp a year before 1970: its
// contacts sort before the others, by their time, as any other's do.
TEST(Merge, TimesBefore1970ComeFirstInTheirOrder) {
    const FieldDayEntry entry = Merge({
        {.name = "a.log",
         .entries = {Entry("K1A", "12:00:00 06-27-2026", "20m CW"),
                     Entry("K1B", "00:00:00 01-01-1970", "20m CW"),
                     Entry("K1C", "23:59:59 12-31-1969", "20m CW"),
                     Entry("K1D", "12:00:00 01-01-1904", "20m CW")}},
        {.name = "b.log", .entries = {Entry("K1E", "23:59:59 12-31-1969", "40m CW")}},
    });
    std::vector<std::string> calls;
    for (const Contact& contact : entry.contacts) calls.emplace_back(contact.logged.Call());
    EXPECT_EQ(calls, (std::vector<std::string>{"K1D", "K1C", "K1E", "K1B", "K1A"}));
}

TEST(Dupes, LongLogsReadInPartsFindTheDupesOfOnePass) {
    const char* const bandModes[] = {"20m CW", "20m SSB", "20m VOICE", "40m DATA"};
    StationLog a{.name = "a.log"};
    StationLog b{.name = "b.log"};
    for (int i = 0; i < 9000; ++i) {
        const std::string call = (i % 3 ? "k" : "K") + std::to_string(i * 31 % 1500) + "ab";
        a.entries.push_back(Entry(call, StampAt(i * 7919 % 9000), bandModes[i % 4]));
    }
    for (int i = 0; i < 6000; ++i)
        b.entries.push_back(
            Entry("K" + std::to_string(i % 1500) + "AB", StampAt(i), bandModes[i / 1500]));
    const FieldDayEntry entry = Merge({a, b});
    ASSERT_EQ(entry.contacts.size(), 15000u);

    // The rule walked once through the contacts in time order.
    std::map<std::tuple<std::string, std::string, FieldDayMode>, std::uint32_t> firsts;
    std::size_t dupes = 0;
    for (std::uint32_t i = 0; i < entry.contacts.size(); ++i) {
        const Contact& contact = entry.contacts[i];
        const auto key = std::make_tuple(CallKey(contact.logged.Call()),
                                         std::string(contact.logged.Band()), contact.mode);
        const auto [first, isFirst] = firsts.try_emplace(key, i);
        if (isFirst) {
            EXPECT_EQ(contact.standing, Standing::counts) << i;
        } else {
            ++dupes;
            EXPECT_EQ(contact.standing, Standing::dupe) << i;
            EXPECT_EQ(contact.dupeOf, first->second) << i;
        }
    }
    EXPECT_EQ(firsts.size(), 1500u * 3);  // SSB and VOICE are one phone mode
    EXPECT_EQ(dupes, 15000u - 1500u * 3);
}

TEST(Merge, ThePeriodFollowsTheLogsYear) {
    const FieldDayEntry entry =
        Merge({{.name = "a.log", .entries = {Entry("K1ABC", "18:00:00 06-22-2024", "20m CW")}}});
    EXPECT_EQ(MinuteText(entry.period.first), "2024-06-22 18:00");
    EXPECT_EQ(Standings(entry), std::vector<Standing>{Standing::counts});

    // A laptop whose clock lost its date logs the earliest contact; the
    // others' year still sets the period.
    const FieldDayEntry reset = Merge({
        {.name = "a.log",
         .entries = {Entry("K1ABC", "18:00:00 06-27-2026", "20m CW"),
                     Entry("W1AW", "18:05:00 06-27-2026", "20m CW")}},
        {.name = "b.log", .entries = {Entry("N2XYZ", "00:10:00 01-01-2000", "40m CW")}},
    });
    EXPECT_EQ(MinuteText(reset.period.first), "2026-06-27 18:00");
    EXPECT_EQ(Standings(reset),
              (std::vector<Standing>{Standing::invalid, Standing::counts, Standing::counts}));
}

Station StationFromText(const std::string& extra) {
    return ParseStation(
        "call = \"W1XYZ\"\nclass = \"3A\"\nsection = \"CT\"\npower_watts = 100\n"
        "power_source = \"generator\"\ntime_zone = \"UTC\"\n" +
            extra + "\n[stations.gota]\ngota = true\ncall = \"n1gta\"\n",
        "station.toml");
}

// The problem lines of `entry`, without the lines of the logs' clocks and
// the summary.
std::vector<std::string> ProblemLines(const FieldDayEntry& entry) {
    std::vector<std::string> lines;
    for (const Problem& problem : entry.problems)
        lines.push_back(entry.logNames[problem.log] + ":" + std::to_string(problem.entry) + ": " +
                        problem.message);
    return lines;
}

// No station of the entry works one of its own calls: the GOTA station may
// not work its parent station, the parent not its GOTA station, and neither
// itself. Each such contact is named and left out; the others count, the
// GOTA station's in a dupe set of its own.
TEST(OwnCalls, AContactWithOneOfTheEntrysOwnCallsIsNamedAndLeftOut) {
    const Station station = StationFromText("");
    const std::vector<StationLog> logs = {
        {.name = "main.log",
         .entries = {Entry("W1XYZ", StampAt(60), "20m CW"), Entry("N1GTA", StampAt(120), "20m CW"),
                     Entry("K1ABC", StampAt(180), "20m CW"),
                     Entry("n1gta", StampAt(240), "40m SSB")},
         .station = "main"},
        {.name = "gota.log",
         .entries = {Entry("w1xyz", StampAt(70), "20m CW"), Entry("N1GTA", StampAt(130), "40m SSB"),
                     Entry("K1ABC", StampAt(190), "20m CW")},
         .station = "gota"},
    };
    const FieldDayEntry entry = EntryOf(logs, &station);
    const std::string out = "; left out of the score and the Cabrillo log";
    EXPECT_EQ(ProblemLines(entry),
              (std::vector<std::string>{
                  "main.log:1: a station may not work itself (W1XYZ)" + out,
                  "main.log:2: the parent station may not work its GOTA station N1GTA" + out,
                  "main.log:4: the parent station may not work its GOTA station N1GTA" + out,
                  "gota.log:1: the GOTA station may not work its parent station W1XYZ" + out,
                  "gota.log:2: a station may not work itself (N1GTA)" + out,
              }));
    const Score score = ScoreEntry(entry, &station);
    EXPECT_EQ(score.total.cw, 1);
    EXPECT_EQ(score.gota.contacts, 1);
    EXPECT_EQ(score.invalid, 5);
    EXPECT_EQ(score.dupes, 0);
    // Without a station file the calls are not known: no contact is left out.
    for (const Contact& contact : EntryOf(logs, nullptr).contacts)
        EXPECT_NE(contact.standing, Standing::invalid);
}

// A group that began setting up before the period works 24 consecutive hours
// from its first contact inside the period; without the key, the whole
// period counts.
TEST(SetupBeforeStart, ContactsAfterTheTwentyFourHoursAreNamedAndLeftOut) {
    const std::vector<StationLog> logs = {
        {.name = "main.log",
         .entries = {Entry("N2XYZ", "17:59:00 06-27-2026", "20m CW"),
                     Entry("W1AW", "18:30:00 06-27-2026", "20m CW"),
                     Entry("K1ABC", "18:29:59 06-28-2026", "20m CW"),
                     Entry("K2ABC", "18:30:00 06-28-2026", "20m CW"),
                     Entry("K3ABC", "20:59:00 06-28-2026", "20m CW")},
         .station = "main"},
        {.name = "gota.log",
         .entries = {Entry("K4ABC", "19:00:00 06-28-2026", "40m SSB")},
         .station = "gota"},
    };
    struct Case {
        const char* key;
        std::vector<std::string> problems;
        int counted;  // the main station's contacts that count
        int gota;
    };
    const std::string after =
        ": after the 24 consecutive hours a group set up before the period may work (rule 3.2; "
        "its first contact was at 2026-06-27 18:30 UTC, its hours ended 2026-06-28 18:29 UTC); "
        "left out of the score and the Cabrillo log";
    const std::string before =
        "main.log:1: outside the Field Day period (2026-06-27 17:59 UTC; the period is "
        "2026-06-27 18:00 to 2026-06-28 20:59 UTC); left out of the score and the Cabrillo log";
    const Case cases[] = {
        {"", {before}, 4, 1},
        {"setup_before_start = false", {before}, 4, 1},
        {"setup_before_start = true",
         {before, "main.log:4" + after, "main.log:5" + after, "gota.log:1" + after},
         2,
         0},
    };
    for (const Case& c : cases) {
        const Station station = StationFromText(c.key);
        const FieldDayEntry entry = EntryOf(logs, &station);
        EXPECT_EQ(ProblemLines(entry), c.problems) << c.key;
        const Score score = ScoreEntry(entry, &station);
        EXPECT_EQ(score.total.cw, c.counted) << c.key;
        EXPECT_EQ(score.gota.contacts, c.gota) << c.key;
    }
}

}  // namespace
}  // namespace qx::fd

namespace qx::fd {
namespace {

// A year whose rules did not change runs by the rules of an earlier year,
// but every heading names the Field Day's own year.
TEST(Merge, TheHeadingsNameTheFieldDaysYearNotTheRulesYear) {
    StationLog log{.name = "a.log"};
    log.entries.push_back(Entry("K1ABC", "19:00:00 06-26-2027", "20m CW", "3A CT"));
    const FieldDayEntry entry = Merge({log});
    ASSERT_EQ(FieldDayYear(entry), 2027);
    const Score score = ScoreEntry(entry, nullptr);
    EXPECT_EQ(ScoreText(score, nullptr).rfind("ARRL Field Day 2027 summary", 0), 0u);
    EXPECT_NE(DupeSheet(entry, nullptr).find("ARRL Field Day 2027 dupe sheet"), std::string::npos);
}

}  // namespace
}  // namespace qx::fd
