// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a station of the club counts as on the air, for the logger's band
// map and the scoreboard's: its mark is refreshed about every minute, so one
// that has not arrived for two and a half minutes belongs to a laptop off the
// Wi-Fi or stopped (old, never current); a station whose band/mode and last
// contact are 10 minutes old is off the air.
#include <cstdint>

namespace qx {

inline constexpr std::int64_t kOffTheAirSeconds = 10 * 60;
inline constexpr std::int64_t kMarkOldSeconds = 2 * 60 + 30;

}  // namespace qx
