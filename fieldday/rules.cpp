// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/rules.h"

#include <algorithm>

namespace qx::fd {

const FieldDayRules& CurrentRules() {
    static const FieldDayRules rules{
        .year = 2026,
        .phonePoints = 1,
        .cwPoints = 2,
        .digitalPoints = 2,
        .qrpWatts = 5,
        .lowWatts = 100,
        .qrpMultiplier = 5,
        .lowMultiplier = 2,
        .highMultiplier = 1,
        .bands =
            {
                {.logName = "160m", .cabrilloFrequency = "1800"},
                {.logName = "80m", .cabrilloFrequency = "3500"},
                {.logName = "40m", .cabrilloFrequency = "7000"},
                {.logName = "20m", .cabrilloFrequency = "14000"},
                {.logName = "15m", .cabrilloFrequency = "21000"},
                {.logName = "10m", .cabrilloFrequency = "28000"},
                {.logName = "6m", .cabrilloFrequency = "50"},
                {.logName = "2m", .cabrilloFrequency = "144"},
                {.logName = "1.25m", .cabrilloFrequency = "222"},
                {.logName = "70cm", .cabrilloFrequency = "432"},
            },
        .bandsWithoutContacts = {"60m", "30m", "17m", "12m"},
        .weekendOfJune = 4,
        .startHourUtc = 18,
        .endHourUtc = 20,
        .endMinuteUtc = 59,
    };
    return rules;
}

std::string_view ModeName(FieldDayMode mode) {
    switch (mode) {
        case FieldDayMode::cw: return "CW";
        case FieldDayMode::digital: return "Digital";
        case FieldDayMode::phone: return "Phone";
    }
    return "";
}

FieldDayMode ModeOfLogMode(std::string_view logMode) {
    if (logMode == "CW") return FieldDayMode::cw;
    if (logMode == "DATA") return FieldDayMode::digital;
    return FieldDayMode::phone;
}

int QsoPoints(const FieldDayRules& rules, FieldDayMode mode) {
    switch (mode) {
        case FieldDayMode::cw: return rules.cwPoints;
        case FieldDayMode::digital: return rules.digitalPoints;
        case FieldDayMode::phone: return rules.phonePoints;
    }
    return 0;
}

const FieldDayBand* FindBand(const FieldDayRules& rules, std::string_view logName) {
    auto found = std::find_if(rules.bands.begin(), rules.bands.end(),
                              [&](const FieldDayBand& band) { return band.logName == logName; });
    return found == rules.bands.end() ? nullptr : &*found;
}

}  // namespace qx::fd
