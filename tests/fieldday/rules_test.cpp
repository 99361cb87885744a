// SPDX-License-Identifier: GPL-3.0-or-later
// The rules tables: found by year, every pick-list entry of the log maps to a
// Field Day band and mode, each class's power limits and power sources, and
// the station file's call signs and clock offsets.
#include "core/rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/band_modes.h"
#include "core/station.h"
#include "fieldday/score.h"

namespace qx::fd {
namespace {

// A year without a text of its own takes the latest table before it.
TEST(Rules, FoundByYear) {
    // 1999 lies before the first table and takes the earliest one, 2022. 2024 has no table and
    // falls back to 2023; 2031 lies past the last and takes 2026.
    const std::pair<int, int> years[] = {{1999, 2022}, {2022, 2022}, {2023, 2023}, {2024, 2023},
                                         {2025, 2025}, {2026, 2026}, {2031, 2026}};
    for (const auto& [year, table] : years) EXPECT_EQ(RulesFor(year).year, table) << year;
    // Addresses are compared, not contents: both functions must hand out the same table, not a
    // copy of it.
    EXPECT_EQ(&CurrentRules(), &RulesFor(CurrentRules().year));
}

// Every table covers every class letter with a power limit and cites a rule
// of its own year or an earlier one for each value.
TEST(Rules, EveryValueCitesItsRule) {
    // The years that have a table of their own, as FoundByYear shows; asking for 2024 would only
    // check the table of 2023 again. A new table has to be added to this list, and to the same
    // list in the tests below, to be covered.
    for (int year : {2022, 2023, 2025, 2026}) {
        const FieldDayRules& rules = RulesFor(year);
        EXPECT_FALSE(rules.qsoPointsRule.empty());
        EXPECT_FALSE(rules.multiplierRule.empty());
        EXPECT_FALSE(rules.gotaRule.empty());
        EXPECT_FALSE(rules.setupEarlyRule.empty());
        // The string_view matters: a range-for over the bare literal would also visit its
        // terminating zero as a class letter.
        for (char category : std::string_view("ABCDEF")) {
            const PowerLimit& limit = PowerLimitOf(rules, category);
            // The limit returned must list the class asked for, so a lookup that fell back to some
            // other class's limit would fail here.
            EXPECT_NE(limit.classes.find(category), std::string_view::npos) << year << category;
            const auto open = limit.rule.find('(');
            // An ASSERT, because the next line would otherwise go wrong silently: npos + 1 is 0,
            // and stoi would read the 7 of "7.2" as the year, which passes the comparison.
            ASSERT_NE(open, std::string_view::npos) << limit.rule;
            // In "7.2 (2022)" the parenthesis is at index 4, so the four characters from index 5
            // are the year.
            EXPECT_LE(std::stoi(std::string(limit.rule.substr(open + 1, 4))), year);
        }
        for (const BonusRule& bonus : rules.bonuses) {
            EXPECT_FALSE(bonus.rule.empty()) << bonus.key;
            EXPECT_FALSE(bonus.proof.empty()) << bonus.key;
            // A table may carry a bonus over from an older text, but not cite one newer than
            // itself; 2022 is the oldest text there is a table for.
            EXPECT_TRUE(bonus.textYear >= 2022 && bonus.textYear <= year) << bonus.key;
            // Each bonus's full value must stay within the table's own bound. The cast comes
            // before the multiplication, so the product is formed in long long and cannot overflow
            // an int.
            EXPECT_LE(static_cast<long long>(bonus.pointsEach) * bonus.maxCount, rules.largestBonus)
                << bonus.key;
        }
    }
}

// The 44 entries of the log's band/mode pick list: each is a Field Day band
// or one the rules name as without contacts (30m), and each mode is one of
// the three Field Day modes.
TEST(Rules, EveryPickListEntryMapsToABandAndAMode) {
    const FieldDayRules& rules = CurrentRules();
    const auto& table = BandModeTable();
    ASSERT_EQ(table.size(), 44u);
    int withoutContacts = 0;
    for (const std::string& entry : table) {
        // An entry is the band, one space and the mode: "20m CW" gives "20m" and "CW". These are
        // the texts that the lookups below must know.
        const std::string band = entry.substr(0, entry.find(' '));
        const std::string mode = entry.substr(entry.find(' ') + 1);
        EXPECT_TRUE(ModeOfLogMode(mode).has_value()) << entry;
        // A band with contacts needs no more checking. The rest must be named in the table's list
        // of bands without contacts, so a band that the rules table forgot fails instead of
        // passing unnoticed.
        if (FindBand(rules, band)) continue;
        const auto& none = rules.bandsWithoutContacts;
        EXPECT_NE(std::find(none.begin(), none.end(), band), none.end()) << entry;
        ++withoutContacts;
    }
    EXPECT_EQ(withoutContacts, 4);  // 30m, in each of its 4 modes
    // VOICE and SSB are two log names for the same Field Day mode. The match is exact: a mode
    // outside the known names, such as FM, gives nothing, and so does "cw" in lower case.
    EXPECT_EQ(ModeOfLogMode("VOICE"), FieldDayMode::phone);
    EXPECT_EQ(ModeOfLogMode("SSB"), FieldDayMode::phone);
    EXPECT_EQ(ModeOfLogMode("CW"), FieldDayMode::cw);
    EXPECT_EQ(ModeOfLogMode("DATA"), FieldDayMode::digital);
    EXPECT_FALSE(ModeOfLogMode("FM"));
    EXPECT_FALSE(ModeOfLogMode("cw"));
}

// Fills in by hand the fields the rule checks need, without parsing a file. The file name matters,
// as it starts the error messages that the tests compare.
Station StationOf(const std::string& fieldDayClass, double watts, PowerSource source) {
    Station station;
    station.file = "station.toml";
    station.fieldDayClass = fieldDayClass;
    station.powerWatts = watts;
    station.powerSource = source;
    return station;
}

// Turns the outcome into text: the message if the station is refused, the empty string if it is
// accepted. Only StationError is caught, so an exception of another type fails the test instead of
// passing for a refusal.
std::string ErrorAgainst(const Station& station, int year) {
    try {
        CheckStationAgainstRules(station, RulesFor(year));
    } catch (const StationError& error) {
        return error.what();
    }
    return "";
}

TEST(Rules, PowerLimitsAndSourcesByClass) {
    struct Case {
        const char* fieldDayClass;
        double watts;
        PowerSource source;
        int year;
        const char* error;  // the start of the message after "station.toml: ", "" for none
    };
    // Many of the cases sit at a limit or just above it: 500 W passes in class 3A and 500.5 W does
    // not. The same class and power can differ by year: 3A with 200 W is refused in 2022, while
    // 400 W is accepted in 2024 under the table of 2023.
    const Case cases[] = {
        {"3A", 500, PowerSource::generator, 2026, ""},
        {"3A", 500.5, PowerSource::generator, 2026, "power_watts 500.5 W is above the 500 W PEP"},
        {"1B", 1500, PowerSource::battery, 2026, "power_watts 1500 W is above the 500 W PEP"},
        {"1C", 400, PowerSource::other, 2026, ""},
        {"2D", 100, PowerSource::commercial, 2026, ""},
        {"2D", 150, PowerSource::commercial, 2026, "power_watts 150 W is above the 100 W PEP"},
        {"1E", 100, PowerSource::battery, 2026, ""},
        {"1E", 5, PowerSource::commercial, 2026, "power_source \"commercial\" is not allowed"},
        {"1F", 101, PowerSource::generator, 2026, "power_watts 101 W is above the 100 W PEP"},
        {"3A", 200, PowerSource::generator, 2022, "power_watts 200 W is above the 100 W PEP"},
        {"3A", 100, PowerSource::generator, 2022, ""},
        {"1B", 101, PowerSource::battery, 2022, "power_watts 101 W is above the 100 W PEP"},
        // The 500 W limit of classes A-C came with the rules of 2023.
        {"3A", 500, PowerSource::generator, 2023, ""},
        {"3A", 400, PowerSource::generator, 2024, ""},
        {"2C", 501, PowerSource::battery, 2023, "power_watts 501 W is above the 500 W PEP"},
        {"1D", 101, PowerSource::commercial, 2023, "power_watts 101 W is above the 100 W PEP"},
        {"3A", 500, PowerSource::generator, 2025, ""},
        {"1E", 101, PowerSource::battery, 2025, "power_watts 101 W is above the 100 W PEP"},
    };
    for (const Case& c : cases) {
        const std::string error =
            ErrorAgainst(StationOf(c.fieldDayClass, c.watts, c.source), c.year);
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.fieldDayClass << " " << c.watts << " " << c.year;
        } else {
            // 14 is the length of "station.toml: ". Just that prefix and the expected start are
            // compared, so the rest of the message, after the limit, can be reworded without
            // touching the table.
            EXPECT_EQ(error.substr(0, 14 + std::string(c.error).size()),
                      std::string("station.toml: ") + c.error)
                << c.fieldDayClass << " " << c.watts << " " << c.year;
        }
    }
    // Each limit cites the text it comes from: 2022's, else 2023's.
    const std::pair<int, const char*> cited[] = {
        {2022, "7.2 (2022)"}, {2023, "7.2 (2023)"}, {2025, "7.2 (2023)"}, {2026, "7.2 (2023)"}};
    // The rule is compared for each class letter, since the classes of one year may have separate
    // limits and each of them has to cite the same text.
    for (const auto& [year, rule] : cited)
        for (char category : std::string_view("ABCDEF"))
            EXPECT_EQ(PowerLimitOf(RulesFor(year), category).rule, rule) << year << category;
    // The multiplier: 2 up to 100 W, 1 above; 5 at 5 W off the mains and
    // generators, which every year's table keeps.
    for (int year : {2022, 2023, 2025, 2026}) {
        const FieldDayRules& rules = RulesFor(year);
        // At 5 W the source decides: a battery gives 5, a generator gives 2. Above that, 100 W is
        // the last power that gives 2, and 101 W gives 1 even on solar power.
        EXPECT_EQ(PowerMultiplier(rules, StationOf("3A", 5, PowerSource::battery)), 5) << year;
        EXPECT_EQ(PowerMultiplier(rules, StationOf("3A", 5, PowerSource::generator)), 2) << year;
        EXPECT_EQ(PowerMultiplier(rules, StationOf("3A", 100, PowerSource::solar)), 2) << year;
        EXPECT_EQ(PowerMultiplier(rules, StationOf("3A", 101, PowerSource::solar)), 1) << year;
    }
}

// The GOTA bonus: 5 points a contact, at most 100 contacts in 2022, no
// limit from 2023.
TEST(Rules, GotaBonusByYear) {
    struct Case {
        int year;
        int contacts;
        long long points;
    };
    // 150 contacts tell the years apart: 2022 counts 100 of them, 100 x 5 = 500, while later
    // tables count them all, 150 x 5 = 750. 50 contacts give 250 either way, and no contacts give
    // 0.
    const Case cases[] = {
        {2022, 50, 250}, {2022, 150, 500}, {2023, 50, 250},  {2023, 150, 750},
        {2025, 50, 250}, {2025, 150, 750}, {2026, 150, 750}, {2026, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GotaBonusPoints(RulesFor(c.year), c.contacts), c.points)
            << c.year << " " << c.contacts;
    for (int year : {2022, 2023, 2025, 2026})
        EXPECT_NE(RulesFor(year).gotaRule.find("7.3.13.1"), std::string_view::npos);
}

// Adds a ledger line to a copy of the station and returns it, so calls can be nested. The line
// number 30 is made up; it comes back in the error messages as "station.toml:30:".
Station WithClaim(Station station, const std::string& key, int count) {
    station.ledger.push_back({.key = key, .count = count, .line = 30});
    return station;
}

// Sets the list of sources and derives from it the single powerSource. The list must not be empty,
// since its first element is read.
Station WithSources(Station station, std::vector<PowerSource> sources) {
    station.powerSources = std::move(sources);
    station.powerSource = station.powerSources.front();
    // The mains or a generator takes precedence over other sources wherever it stands in the list:
    // {generator, solar} gives generator, {battery, solar} keeps battery. With both present the
    // later one stays: {commercial, generator} gives generator.
    for (PowerSource source : station.powerSources)
        if (source == PowerSource::commercial || source == PowerSource::generator)
            station.powerSource = source;
    return station;
}

// Emergency power: 100 points a transmitter of the class, 20 at most (7.3.1).
TEST(Rules, EmergencyPowerCountsTheClassTransmitters) {
    struct Case {
        const char* fieldDayClass;
        int claimed;
        long long points;
        const char* detail;
    };
    // Two caps apply, and the smaller one counts. Class 1A claiming 3 is cut to its 1 transmitter,
    // 100 points; class 25A claiming 25 is cut to 20 by the rule itself, 2000 points, and then the
    // detail does not name the class. Without a cut the detail is just the product.
    const Case cases[] = {
        {"1A", 1, 100, "1 x 100"},
        {"1A", 3, 100, "3 x 100, counted up to 1, the transmitters of class 1A"},
        {"3A", 25, 300, "25 x 100, counted up to 3, the transmitters of class 3A"},
        {"25A", 25, 2000, "25 x 100, counted up to 20"},
        {"25A", 20, 2000, "20 x 100"},
    };
    for (int year : {2022, 2023, 2025, 2026})
        for (const Case& c : cases) {
            const Station station = WithClaim(StationOf(c.fieldDayClass, 100, PowerSource::battery),
                                              "emergency_power", c.claimed);
            // An entry without contacts is enough to score a bonus. Its rules pointer has to be
            // set by hand, because the entry is not made by EntryOf here.
            FieldDayEntry entry;
            entry.rules = &RulesFor(year);
            const Score score = ScoreEntry(entry, &station);
            // The single claim must give exactly one scored bonus; the ASSERT also guards the
            // indexing below.
            ASSERT_EQ(score.bonuses.size(), 1u);
            EXPECT_EQ(score.bonuses[0].points, c.points) << year << " " << c.fieldDayClass;
            EXPECT_EQ(score.bonuses[0].detail, c.detail) << year << " " << c.fieldDayClass;
            EXPECT_EQ(score.bonuses[0].rule, "7.3.1");
        }
}

// A bonus the station's own power sources rule out is refused, naming both
// keys: emergency power with the mains among the sources (7.3.1), alternate
// power without a source that is neither the mains nor a generator (7.3.8).
TEST(Rules, BonusesThePowerSourcesRuleOut) {
    using enum PowerSource;
    struct Case {
        const char* bonus;
        std::vector<PowerSource> sources;
        const char* error;  // after "station.toml:30: bonus KEY ", "" for none
    };
    // These two texts and the error column make up the rest of the message, which is compared
    // whole, so the wording of the refusal is pinned, not just its start.
    const std::string mains = "needs every transmitter off the commercial mains (rule 7.3.1), ";
    const std::string alternate =
        "needs a power source that is neither the commercial mains nor a generator (battery, "
        "solar, other) (rule 7.3.8), ";
    // The two bonuses treat a mixed list differently. One forbidden source is enough to rule out
    // emergency power, as in {generator, commercial}; one suitable source is enough to allow
    // alternate power, as in {generator, solar}. The message quotes a single source as a plain
    // string and several as a list in the order given.
    const Case cases[] = {
        {"emergency_power", {generator}, ""},
        {"emergency_power", {battery, solar}, ""},
        {"emergency_power", {commercial}, "but power_source is \"commercial\""},
        {"emergency_power",
         {generator, commercial},
         "but power_source is [\"generator\", \"commercial\"]"},
        {"alternate_power", {commercial}, "but power_source is \"commercial\""},
        {"alternate_power", {generator}, "but power_source is \"generator\""},
        {"alternate_power",
         {commercial, generator},
         "but power_source is [\"commercial\", \"generator\"]"},
        {"alternate_power", {battery}, ""},
        {"alternate_power", {solar}, ""},
        {"alternate_power", {other}, ""},
        {"alternate_power", {generator, solar}, ""},
    };
    for (int year : {2022, 2023, 2025, 2026})
        for (const Case& c : cases) {
            // The source passed to StationOf is a placeholder: WithSources then sets both the list
            // and powerSource.
            const Station station = WithClaim(
                WithSources(StationOf("3A", 100, c.sources.front()), c.sources), c.bonus, 1);
            const std::string error = ErrorAgainst(station, year);
            if (*c.error == '\0') {
                EXPECT_EQ(error, "") << c.bonus << " " << year;
                continue;
            }
            // Picks the fixed middle part of the message by bonus key; the table has two keys, so
            // one comparison is enough.
            const bool isMains = std::string(c.bonus) == "emergency_power";
            EXPECT_EQ(error, "station.toml:30: bonus " + std::string(c.bonus) + " " +
                                 (isMains ? mains : alternate) + c.error)
                << year;
        }
}

// The site responsibilities bonus came with the rules of 2025 (7.3.18), for
// classes B-F.
TEST(Rules, SiteResponsibilitiesByYearAndClass) {
    // The message names the year of the table used, not the year asked for: for 2024 it says 2023,
    // which is why the expected text goes through RulesFor.
    for (int year : {2022, 2023, 2024})
        EXPECT_EQ(ErrorAgainst(WithClaim(StationOf("2B", 100, PowerSource::battery),
                                         "site_responsibilities", 1),
                               year),
                  "station.toml:30: bonus site_responsibilities is not in the ARRL Field Day "
                  "rules of " +
                      std::to_string(RulesFor(year).year) + " (rule 7.3.18 from 2025)");
    for (int year : {2025, 2026}) {
        for (const char* cls : {"2B", "1C", "1D", "1E", "2F"}) {
            const Station station =
                WithClaim(StationOf(cls, 100,
                                    std::string_view(cls) == "1D" ? PowerSource::commercial
                                                                  : PowerSource::battery),
                          "site_responsibilities", 1);
            EXPECT_EQ(ErrorAgainst(station, year), "") << cls;
            FieldDayEntry entry;
            entry.rules = &RulesFor(year);
            // The bonus is a flat 50 points, not an amount per transmitter: 2B and 1C score the
            // same. It is the station's one claim, so the total of the bonuses is that amount.
            EXPECT_EQ(ScoreEntry(entry, &station).bonusPoints, 50) << cls;
        }
        // Class A is refused even in the years that have the bonus, and the message lists the
        // classes it is open to.
        EXPECT_EQ(ErrorAgainst(WithClaim(StationOf("3A", 100, PowerSource::battery),
                                         "site_responsibilities", 1),
                               year),
                  "station.toml:30: bonus site_responsibilities is not open to class 3A (rule "
                  "7.3.18: classes BCDEF)");
    }
}

// A GOTA station is for classes A and F of two or more transmitters (4.1.1).
TEST(Rules, GotaStationByClass) {
    // Both conditions are tested apart: 1A and 1F have the right class but one transmitter, while
    // 2B, 3C, 2D and 2E have enough transmitters but the wrong class. The year makes no
    // difference.
    for (int year : {2022, 2023, 2025, 2026})
        for (const auto& [cls, allowed] :
             std::vector<std::pair<const char*, bool>>{{"1A", false},
                                                       {"2A", true},
                                                       {"5A", true},
                                                       {"1F", false},
                                                       {"2F", true},
                                                       {"2B", false},
                                                       {"3C", false},
                                                       {"2D", false},
                                                       {"2E", false}}) {
            Station station = StationOf(
                cls, 100,
                std::string_view(cls) == "2D" ? PowerSource::commercial : PowerSource::generator);
            // Indexing the map creates the [stations.gota] table, which StationOf does not set;
            // the flag, not the name, marks it as a GOTA station.
            station.stations["gota"].gota = true;
            station.stations["gota"].call = "N1GTA";
            const std::string error = ErrorAgainst(station, year);
            if (allowed)
                EXPECT_EQ(error, "") << cls << " " << year;
            else
                EXPECT_EQ(error, std::string("station.toml: [stations.gota] is a GOTA station, "
                                             "which class ") +
                                     cls +
                                     " may not have (rule 4.1.1: classes AF of 2 or more "
                                     "transmitters)")
                    << year;
        }
}

TEST(StationFile, CallSignsAndClockOffsets) {
    // Lower case, a prefix or a suffix after a slash, and a call starting with a digit are
    // accepted.
    for (const char* call : {"W1AW", "k1abc", "VE3XX/VE2", "KH6/W1AW", "W1AW/P", "4X4A"})
        EXPECT_TRUE(IsCallSign(call)) << call;
    // The refused ones show the rules at work: a call needs both a letter and a digit, no part
    // around a slash may be empty, and spaces, angle brackets and bytes outside ASCII are not
    // allowed.
    for (const char* call : {"", "W1AW<EOR>", "W1 AW", "W1AW/", "/W1AW", "W1//AW", "WAW", "1234",
                             "W1AW\xe9", "W1AW<EOH><CALL:4>FAKE"})
        EXPECT_FALSE(IsCallSign(call)) << call;

    struct Offset {
        const char* text;
        // Using -1 as the mark for "none" means that an offset of minus one second cannot be
        // listed in this table.
        long long seconds;  // -1 for none
    };
    // -1h02m is -(3600 + 120) = -3720, so the sign covers the whole text, not just the hours;
    // 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784. Without a sign the offset is positive. Refused
    // are units out of order, a unit without a number or a number without a unit, a space inside,
    // and a number of days as large as 999.
    const Offset offsets[] = {
        {"-1h02m", -3720},   {"+3h", 10800}, {"45s", 45},   {"176d", 176 * 86400},
        {"1d2h3m4s", 93784}, {"", -1},       {"1m2h", -1},  {"h", -1},
        {"+", -1},           {"3", -1},      {"1h 2m", -1}, {"999d", -1},
    };
    for (const Offset& o : offsets) {
        const auto parsed = ParseClockOffset(o.text);
        if (o.seconds == -1)
            EXPECT_FALSE(parsed) << o.text;
        else
            EXPECT_EQ(parsed, std::chrono::seconds{o.seconds}) << o.text;
    }
    // Writing an offset gives a sign even when it is positive, two digits for the units after the
    // first, and leaves out units that are zero: 176 days and 5 seconds has neither hours nor
    // minutes in its text.
    EXPECT_EQ(ClockOffsetText(std::chrono::seconds{-3720}), "-1h02m");
    EXPECT_EQ(ClockOffsetText(std::chrono::seconds{176 * 86400 + 5}), "+176d05s");
}

}  // namespace
}  // namespace qx::fd
