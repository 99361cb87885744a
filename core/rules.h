// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ARRL Field Day rules this program scores by, as data, one table per
// year the rules changed, each value with the rule it comes from: QSO points
// per mode, the power multipliers and the power limits of each class, the
// bonuses of the ledger with their values, caps and classes, the GOTA
// station's bonus, the bands that count and the ones without contacts, and
// the operating period. A rule change is one more table in rules.cpp.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "core/band_plan.h"

namespace qx::fd {

// "CW", "Digital", "Phone".
std::string_view ModeName(FieldDayMode mode);

// One band on which Field Day contacts count, as the band plan has it.
struct FieldDayBand {
    std::string_view logName;            // the band as the log names it: "20m"
    std::string_view cabrilloFrequency;  // the Cabrillo frequency field: "14000", "50"
};

// The bands of the band plan named in `names`, in that order.
std::vector<FieldDayBand> PlanBands(std::initializer_list<std::string_view> names);

// The highest output power the classes in `classes` may use.
struct PowerLimit {
    std::string_view classes;  // category letters: "ABC"
    double watts = 0;
    std::string_view rule;  // where the rules say it: "4.8 (2026)"
};

// What a bonus asks of the station's power sources.
enum class PowerNeed : std::uint8_t {
    any,
    offMains,   // every transmitter off the commercial mains
    alternate,  // a source that is neither the mains nor a generator
};

// A bonus of the ledger: `pointsEach` for each one claimed (a flag is one),
// at most `maxCount` of them (and, `perTransmitter`, at most the class's
// transmitters), open to the category letters `classes`. A contact-counted
// bonus (the GOTA coach) needs `minGotaContacts` GOTA contacts.
struct BonusRule {
    std::string_view key;    // the ledger's key: "emergency_power"
    std::string_view title;  // "100% emergency power"
    std::string_view rule;   // "7.3.1"
    int textYear = 0;        // the year of the rules text the values come from
    int pointsEach = 0;
    int maxCount = 1;      // 1: a flag
    bool counted = false;  // a count (messages handled, youth), not a flag
    bool perTransmitter = false;
    PowerNeed power = PowerNeed::any;
    int minGotaContacts = 0;
    std::string_view classes;
    std::string_view proof;  // what the entry must carry to claim it
};

struct FieldDayRules {
    int year = 0;
    std::string_view source;  // the rules this table was made from
    int phonePoints = 0;
    int cwPoints = 0;
    int digitalPoints = 0;
    std::string_view qsoPointsRule;
    // The multiplier for the highest output power of any transmitter: `qrp`
    // at or below `qrpWatts` when the power source is neither commercial mains
    // nor a generator, `low` at or below `lowWatts`, `high` above it. At or
    // below `qrpWatts` on mains or a generator the multiplier is `low`.
    double qrpWatts = 0;
    double lowWatts = 0;
    int qrpMultiplier = 0;
    int lowMultiplier = 0;
    int highMultiplier = 0;
    std::string_view multiplierRule;
    std::vector<PowerLimit> powerLimits;  // every class letter in one of them
    // The category letters that may not run on commercial mains.
    std::string_view offTheGridClasses;
    std::string_view offTheGridRule;
    std::vector<BonusRule> bonuses;  // the ledger, in the entry form's order
    // The GOTA station: `gotaPointsEach` bonus points for each of its
    // contacts, at most `gotaMaxContacts` of them (none: no limit); open to
    // `gotaClasses` with at least `gotaMinTransmitters` transmitters.
    int gotaPointsEach = 0;
    std::optional<int> gotaMaxContacts;
    std::string_view gotaClasses;
    int gotaMinTransmitters = 0;
    std::string_view gotaRule;
    std::string_view gotaStationRule;
    // 3.2: a group that began setting up before the period may work only
    // this many consecutive hours from its first contact.
    int setupEarlyHours = 0;
    std::string_view setupEarlyRule;
    // No bonus of [[bonus]] may claim more than this.
    int largestBonus = 0;
    std::vector<FieldDayBand> bands;                     // in the entry form's order
    std::vector<std::string_view> bandsWithoutContacts;  // "30m", ...
    // The period: from `startHourUtc` on the Saturday of the `weekendOfJune`-th
    // full weekend of June to `endHourUtc`:`endMinuteUtc` on the Sunday, that
    // minute included.
    int weekendOfJune = 0;
    int startHourUtc = 0;
    int endHourUtc = 0;
    int endMinuteUtc = 0;
};

// The rules in force in `year`: those of the latest table not after it, or
// the earliest table for a year before all of them.
const FieldDayRules& RulesFor(int year);
// The newest table.
const FieldDayRules& CurrentRules();

int QsoPoints(const FieldDayRules& rules, FieldDayMode mode);

// The band of `rules` the log calls `logName`, or nullptr when contacts on it
// do not count (30m, or a band the log does not know).
const FieldDayBand* FindBand(const FieldDayRules& rules, std::string_view logName);

// The power class of an output power: QRP at or below `qrpWatts`, low at or
// below `lowWatts`, high above it.
enum class PowerTier { qrp, low, high };
PowerTier PowerTierOf(const FieldDayRules& rules, double watts);

// The power limit of the class letter `category`.
const PowerLimit& PowerLimitOf(const FieldDayRules& rules, char category);

// The GOTA bonus of `contacts` GOTA contacts that count.
long long GotaBonusPoints(const FieldDayRules& rules, int contacts);

// The ledger's bonus named `key`, or nullptr.
const BonusRule* FindBonusRule(const FieldDayRules& rules, std::string_view key);

}  // namespace qx::fd
