// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band plan, one table for both programs: the pick list's bands from
// 160m to 70cm with their edges (by which the radio's and WSJT-X's frequency
// become a band) and their Cabrillo frequency, and the log's four modes in
// the pick list's order with the Field Day mode each is. The band/mode
// names of the pick list, the dupe rule's band and mode, and quorvex-fd's
// bands and modes are all made from it. Pure data.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qx::fd {

// The three Field Day modes.
enum class FieldDayMode : std::uint8_t { cw, digital, phone };

}  // namespace qx::fd

namespace qx {

using fd::FieldDayMode;

struct PlanBand {
    std::string_view name;               // the band as the log names it: "20m"
    std::int64_t lowHz = 0;              // its edges in the United States and Canada,
    std::int64_t highHz = 0;             // where Field Day is worked, both included
    std::string_view cabrilloFrequency;  // the Cabrillo frequency field: "14000", "50"
};

// The amateur allocations of the United States and Canada for the bands of
// the pick list, lowest first.
inline constexpr std::array<PlanBand, 11> kBandPlan{{
    {.name = "160m", .lowHz = 1'800'000, .highHz = 2'000'000, .cabrilloFrequency = "1800"},
    {.name = "80m", .lowHz = 3'500'000, .highHz = 4'000'000, .cabrilloFrequency = "3500"},
    {.name = "40m", .lowHz = 7'000'000, .highHz = 7'300'000, .cabrilloFrequency = "7000"},
    {.name = "30m", .lowHz = 10'100'000, .highHz = 10'150'000, .cabrilloFrequency = "10100"},
    {.name = "20m", .lowHz = 14'000'000, .highHz = 14'350'000, .cabrilloFrequency = "14000"},
    {.name = "15m", .lowHz = 21'000'000, .highHz = 21'450'000, .cabrilloFrequency = "21000"},
    {.name = "10m", .lowHz = 28'000'000, .highHz = 29'700'000, .cabrilloFrequency = "28000"},
    {.name = "6m", .lowHz = 50'000'000, .highHz = 54'000'000, .cabrilloFrequency = "50"},
    {.name = "2m", .lowHz = 144'000'000, .highHz = 148'000'000, .cabrilloFrequency = "144"},
    {.name = "1.25m", .lowHz = 222'000'000, .highHz = 225'000'000, .cabrilloFrequency = "222"},
    {.name = "70cm", .lowHz = 420'000'000, .highHz = 450'000'000, .cabrilloFrequency = "432"},
}};

struct LogMode {
    std::string_view name;  // "SSB"
    FieldDayMode fieldDayMode;
};

// The log's modes in the pick list's order after each band: VOICE and SSB
// are phone, CW is CW, DATA is digital.
inline constexpr std::array<LogMode, 4> kLogModes{{
    {.name = "VOICE", .fieldDayMode = FieldDayMode::phone},
    {.name = "CW", .fieldDayMode = FieldDayMode::cw},
    {.name = "SSB", .fieldDayMode = FieldDayMode::phone},
    {.name = "DATA", .fieldDayMode = FieldDayMode::digital},
}};

// The band of the plan that holds `hz`, both edges included ("40m" for
// 7,000,000 to 7,300,000 Hz), or nullptr outside them (17m, 60m, 23cm, ...).
const PlanBand* PlanBandOfFrequency(std::int64_t hz);

// The band the log calls `name`, or nullptr.
const PlanBand* FindPlanBand(std::string_view name);

// The Field Day mode of one of the log's modes; nothing for another text.
std::optional<FieldDayMode> ModeOfLogMode(std::string_view logMode);

}  // namespace qx
