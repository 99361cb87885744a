// SPDX-License-Identifier: GPL-3.0-or-later
// The rules tables: found by year, every pick-list entry of the log maps to a
// Field Day band and mode, each class's power limits and power sources, and
// the station file's call signs and clock offsets.
#include "core/rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/band_modes.h"
#include "core/station.h"

namespace qx::fd {
namespace {

TEST(Rules, FoundByYear) {
    EXPECT_EQ(RulesFor(2026).year, 2026);
    EXPECT_EQ(RulesFor(2031).year, CurrentRules().year);
    EXPECT_EQ(RulesFor(2024).year, 2022);
    EXPECT_EQ(RulesFor(1999).year, 2022);  // before every table: the earliest
    EXPECT_EQ(&CurrentRules(), &RulesFor(CurrentRules().year));
}

// Every table covers every class letter with a power limit and cites a rule
// for each value.
TEST(Rules, EveryValueCitesItsRule) {
    for (int year : {2022, 2026}) {
        const FieldDayRules& rules = RulesFor(year);
        EXPECT_FALSE(rules.qsoPointsRule.empty());
        EXPECT_FALSE(rules.multiplierRule.empty());
        EXPECT_FALSE(rules.gotaRule.empty());
        for (char category : std::string_view("ABCDEF")) {
            const PowerLimit& limit = PowerLimitOf(rules, category);
            EXPECT_NE(limit.classes.find(category), std::string_view::npos) << year << category;
            EXPECT_NE(limit.rule.find(std::to_string(year)), std::string_view::npos);
        }
        for (const BonusRule& bonus : rules.bonuses) {
            EXPECT_FALSE(bonus.rule.empty()) << bonus.key;
            EXPECT_FALSE(bonus.proof.empty()) << bonus.key;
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
        const std::string band = entry.substr(0, entry.find(' '));
        const std::string mode = entry.substr(entry.find(' ') + 1);
        EXPECT_TRUE(ModeOfLogMode(mode).has_value()) << entry;
        if (FindBand(rules, band)) continue;
        const auto& none = rules.bandsWithoutContacts;
        EXPECT_NE(std::find(none.begin(), none.end(), band), none.end()) << entry;
        ++withoutContacts;
    }
    EXPECT_EQ(withoutContacts, 4);  // 30m, in each of its 4 modes
    EXPECT_EQ(ModeOfLogMode("VOICE"), FieldDayMode::phone);
    EXPECT_EQ(ModeOfLogMode("SSB"), FieldDayMode::phone);
    EXPECT_EQ(ModeOfLogMode("CW"), FieldDayMode::cw);
    EXPECT_EQ(ModeOfLogMode("DATA"), FieldDayMode::digital);
    EXPECT_FALSE(ModeOfLogMode("FM"));
    EXPECT_FALSE(ModeOfLogMode("cw"));
}

Station StationOf(const std::string& fieldDayClass, double watts, PowerSource source) {
    Station station;
    station.file = "station.toml";
    station.fieldDayClass = fieldDayClass;
    station.powerWatts = watts;
    station.powerSource = source;
    return station;
}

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
    };
    for (const Case& c : cases) {
        const std::string error =
            ErrorAgainst(StationOf(c.fieldDayClass, c.watts, c.source), c.year);
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.fieldDayClass << " " << c.watts;
        } else {
            EXPECT_EQ(error.substr(0, 14 + std::string(c.error).size()),
                      std::string("station.toml: ") + c.error)
                << c.fieldDayClass << " " << c.watts;
        }
    }
}

TEST(StationFile, CallSignsAndClockOffsets) {
    for (const char* call : {"W1AW", "k1abc", "VE3XX/VE2", "KH6/W1AW", "W1AW/P", "4X4A"})
        EXPECT_TRUE(IsCallSign(call)) << call;
    for (const char* call : {"", "W1AW<EOR>", "W1 AW", "W1AW/", "/W1AW", "W1//AW", "WAW", "1234",
                             "W1AW\xe9", "W1AW<EOH><CALL:4>FAKE"})
        EXPECT_FALSE(IsCallSign(call)) << call;

    struct Offset {
        const char* text;
        long long seconds;  // -1 for none
    };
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
    EXPECT_EQ(ClockOffsetText(std::chrono::seconds{-3720}), "-1h02m");
    EXPECT_EQ(ClockOffsetText(std::chrono::seconds{176 * 86400 + 5}), "+176d05s");
}

}  // namespace
}  // namespace qx::fd
