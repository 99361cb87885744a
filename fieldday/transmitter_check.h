// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of the entry's class against its logs: the rules classify an
// entry by its number of simultaneously transmitted signals, so the moments
// when more of the club's stations made contacts close together than the
// class has transmitters are named, as warnings. The GOTA station is its own
// transmitter and is left out. Pure.
//
// The older rules' 15 minutes on a band after a contact below 30 MHz (rule 4
// of the ARRL's 2003 text) are not checked: the 2006 text already classifies
// entries by their simultaneously transmitted signals alone, and so do the
// texts of the years core/rules.cpp scores by (2022, 2023, 2025).
#include <chrono>
#include <string>
#include <vector>

#include "fieldday/entry.h"

namespace qx::fd {

// Stations whose contacts lie within this of each other count as on the air
// at once.
inline constexpr std::chrono::minutes kOnAirTogether{5};

// One warning for each stretch of time in which more stations than
// `transmitters` made contacts within kOnAirTogether: "4 stations on the air
// at once from 2026-06-27 18:01 UTC (a, b, c, d); 3A allows 3", `file`
// prefixed as the station file's other warnings are.
std::vector<std::string> TransmitterWarnings(const FieldDayEntry& entry, int transmitters,
                                             const std::string& fieldDayClass,
                                             const std::string& file);

}  // namespace qx::fd
