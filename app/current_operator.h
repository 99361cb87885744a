// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator at this station's keys now, for what the station tells the
// club: the call, or empty while none is known.
#include <string>

namespace qx {

inline std::string CurrentOperatorCall() { return {}; }

}  // namespace qx
