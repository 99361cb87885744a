// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 44 band/mode names of the pick list, in its order: each band of the
// band plan from 160m to 70cm with the modes VOICE, CW, SSB and DATA. Pure data.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

const std::vector<std::string>& BandModeTable();

// The place of `name` (exactly as the table writes it) in the table, or nothing.
std::optional<std::size_t> FindBandModeIndex(std::string_view name);

}  // namespace qx
