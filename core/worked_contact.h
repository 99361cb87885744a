// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the dupe check needs of a contact line: the call sign as a lookup key,
// the band and the Field Day mode, and the time stamp to show. A dupe is the
// same call on the same band and Field Day mode; VOICE and SSB are both
// phone. Pure; no I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The call sign as the lookup compares it: surrounding spaces removed, letters
// in upper case (code page 850), cut to the 9 characters a contact line keeps.
std::string CallKey(std::string_view callSign);

enum class FieldDayMode : std::uint8_t { phone, cw, digital };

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
};

// Reads a contact line by its columns; a time stamp of another length than
// 19 moves the band/mode, which is then found by its name anywhere after the
// exchange. A line without a call sign (columns 1-11 all spaces) is nothing.
std::optional<WorkedContact> ReadWorkedContact(std::string_view line);

}  // namespace qx
