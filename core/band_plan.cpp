// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/band_plan.h"

namespace qx {

const PlanBand* PlanBandOfFrequency(std::int64_t hz) {
    for (const PlanBand& band : kBandPlan)
        if (hz >= band.lowHz && hz <= band.highHz) return &band;
    return nullptr;
}

const PlanBand* FindPlanBand(std::string_view name) {
    for (const PlanBand& band : kBandPlan)
        if (band.name == name) return &band;
    return nullptr;
}

std::optional<FieldDayMode> ModeOfLogMode(std::string_view logMode) {
    for (const LogMode& mode : kLogModes)
        if (mode.name == logMode) return mode.fieldDayMode;
    return std::nullopt;
}

}  // namespace qx
