// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scoreboard's band map: each station's band/mode, operator and last
// contact, from the station mark (quorvex.laptop) beside its log, each mark
// read as a peer's file. A mark that is old, or a station off the air (see
// core/on_air.h), is shown as not current; a station without a mark (its
// laptop ended) is not in the map.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_io.h"

namespace qx::fd {

struct BandMapRow {
    std::string station;
    std::string bandMode;          // "20m CW"; empty: on no band
    std::string operatorCall;      // empty: not known
    std::int64_t lastContact = 0;  // by the laptop's clock; 0: none
    std::int64_t onBandSeconds = 0;
    bool current = false;  // the mark is fresh and the station on the air
};

// The row of a mark's text for `station`, whose mark reached this disk
// `heard` seconds ago; nothing when the text is no mark.
std::optional<BandMapRow> BandMapRowOf(std::string_view text, const std::string& station,
                                       std::int64_t heard);

// The marks beside `logs` (paths of station logs) as they lie now; `now` by this machine's clock.
std::vector<BandMapRow> ReadBandMap(const std::vector<std::string>& logs, std::int64_t now,
                                    FileOps& ops = DefaultFileOps());

// `"band_map": [...]` for the board's JSON.
std::string BandMapJson(const std::vector<BandMapRow>& rows);

}  // namespace qx::fd
