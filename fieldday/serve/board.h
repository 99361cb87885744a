// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scoreboard's figures as one JSON object, built from the entry and the
// score that `quorvex-fd score` computes (the `score` member is exactly what
// `score --json` prints). Pure: the caller gives the clock reading. The
// object is one line, so it travels as one Server-Sent Event.
#include <date/date.h>

#include <optional>
#include <string>
#include <vector>

#include "fieldday/entry.h"
#include "fieldday/score.h"
#include "fieldday/station.h"

namespace qx::fd {

inline constexpr std::size_t kBoardLastContacts = 10;

struct BoardInput {
    const FieldDayEntry* entry = nullptr;
    const Score* score = nullptr;
    const Station* station = nullptr;         // nullptr without a station file
    std::vector<std::string> stationNames{};  // one per log of the entry, in its order
    std::vector<std::string> problems{};      // why the figures may be stale, for the page
    date::sys_seconds now{};
};

// The station a log stands for: its folder's name when the file is
// quorvex.log (any letter case), else the file's name without its extension.
std::string StationNameOfLog(const std::string& path);

std::string BoardJson(const BoardInput& input, const FieldDayRules& rules = CurrentRules());

}  // namespace qx::fd
