// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dupe rule, for the logger's dupe check and quorvex-fd's alike: a dupe
// is the same call (by its key) on the same band and Field Day mode of the
// band plan; VOICE and SSB are both phone. And what the dupe check needs of
// a contact line: the call's key, the band/mode, the time stamp to show.
// Pure; no I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/band_plan.h"

namespace qx {

// The call sign as dupes are found by it: cut to the 9 characters a contact
// line keeps (leading spaces first removed), its spaces removed, letters in
// upper case (code page 850).
std::string CallKey(std::string_view callSign);
// The same into `key`, reused for many calls; returns it.
std::string_view CallKeyInto(std::string& key, std::string_view callSign);

// A band and Field Day mode: what makes two contacts with one call dupes.
struct BandAndMode {
    std::uint8_t band = 0;  // index of the band in the band/mode table, 0 = 160m
    FieldDayMode mode = FieldDayMode::phone;
    bool operator==(const BandAndMode&) const = default;
};

// The band/mode name's band and Field Day mode ("20m SSB" is 20m phone);
// nothing for a name the band/mode table does not hold (spaces around the
// name are ignored).
std::optional<BandAndMode> BandAndModeOf(std::string_view bandModeName);

// The band/mode table's index of a name, or nothing.
std::optional<std::uint8_t> BandModeIndex(std::string_view bandModeName);

// The contact of one contact line as the dupe check sees it.
struct WorkedContact {
    std::string call;                      // CallKey of columns 1-11
    std::optional<std::uint8_t> bandMode;  // index in the band/mode table
    std::string stamp;                     // the time stamp, "HH:MM:SS MM-DD-YYYY"
    std::string exchange;                  // columns 12-21, spaces around removed
};

// Reads a contact line by its columns; a time stamp of another length than
// 19 moves the band/mode, which is then found by its name anywhere after the
// exchange. A line without a call sign (columns 1-11 all spaces) is nothing.
std::optional<WorkedContact> ReadWorkedContact(std::string_view line);

}  // namespace qx
