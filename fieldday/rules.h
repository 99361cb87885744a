// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ARRL Field Day rules this program scores by, as data with their year:
// QSO points per mode, the power multiplier limits, the bands that count and
// the ones without contacts, and the operating period. A rule change is one
// edit in rules.cpp.
#include <string_view>
#include <vector>

namespace qx::fd {

// The three Field Day modes: the log's VOICE and SSB are both phone.
enum class FieldDayMode { cw, digital, phone };

// "CW", "Digital", "Phone".
std::string_view ModeName(FieldDayMode mode);
// The Field Day mode of one of the log's modes ("VOICE", "CW", "SSB", "DATA").
FieldDayMode ModeOfLogMode(std::string_view logMode);

// One band on which Field Day contacts count.
struct FieldDayBand {
    std::string_view logName;            // the band as the log names it: "20m"
    std::string_view cabrilloFrequency;  // the Cabrillo frequency field: "14000", "50"
};

struct FieldDayRules {
    int year = 0;
    int phonePoints = 0;
    int cwPoints = 0;
    int digitalPoints = 0;
    // The multiplier for the highest output power of any transmitter: `qrp`
    // at or below `qrpWatts` when the power source is neither commercial mains
    // nor a generator, `low` at or below `lowWatts`, `high` above it. At or
    // below `qrpWatts` on mains or a generator the multiplier is `low`.
    double qrpWatts = 0;
    double lowWatts = 0;
    int qrpMultiplier = 0;
    int lowMultiplier = 0;
    int highMultiplier = 0;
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

const FieldDayRules& CurrentRules();

int QsoPoints(const FieldDayRules& rules, FieldDayMode mode);

// The band of `rules` the log calls `logName`, or nullptr when contacts on it
// do not count (30m, or a band the log does not know).
const FieldDayBand* FindBand(const FieldDayRules& rules, std::string_view logName);

}  // namespace qx::fd
