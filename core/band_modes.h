// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 44 band/mode names of the pick list, in its order: each band from 160m
// to 70cm with the modes VOICE, CW, SSB and DATA. Pure data.
#include <string>
#include <vector>

namespace qx {

const std::vector<std::string>& BandModeTable();

}  // namespace qx
