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

#include "core/station.h"
#include "fieldday/entry.h"
#include "fieldday/score.h"
#include "fieldday/serve/band_map.h"

namespace qx::fd {

inline constexpr std::size_t kBoardLastContacts = 10;

struct BoardInput {
    const FieldDayEntry* entry = nullptr;
    const Score* score = nullptr;
    const Station* station = nullptr;     // nullptr without a station file
    std::vector<std::string> problems{};  // why the figures may be stale, for the page
    std::vector<BandMapRow> bandMap{};    // the stations' marks as they lie now
    date::sys_seconds now{};
};

// The stations are the entry's, one for each log; the year is its rules'.
// With operators' files, "operators": each operator's contacts that count
// and those of the hour before `now`, who is signed on at each station with
// such a file now, and the first contact of each operator 18 or younger.
std::string BoardJson(const BoardInput& input);

}  // namespace qx::fd
