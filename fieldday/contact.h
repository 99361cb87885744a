// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One contact of a Field Day entry, read back out of a contact line by its
// fixed columns: call sign 1-11, exchange 12-21, stamp 22-40 (HH:MM:SS
// MM-DD-YYYY, the laptop clock's local time), two spaces, band/mode 43-60,
// four spaces, the QSL answer from 65. An entry with a control character is
// no contact. Pure; no I/O.
#include <date/date.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "fieldday/rules.h"
#include "fieldday/sections.h"

namespace qx::fd {

// What the contact line holds, as logged.
struct LoggedContact {
    std::string call{};      // columns 1-11 without the spaces around it
    std::string exchange{};  // columns 12-21 without the spaces around it
    // Of the band/mode in columns 43-60, into the log's table of the 44.
    std::string_view band{};     // "20m"
    std::string_view logMode{};  // "CW"
    std::string qsl{};           // from column 65
    date::local_seconds local{};
};

// Why an entry is not a contact that can be scored.
struct LineError {
    std::string message;
};

std::variant<LoggedContact, LineError> ParseContactLine(std::string_view line);

// "HH:MM:SS MM-DD-YYYY" as the logger stamps it; 24:00:00 (the clock's
// hundredths rounded up at the end of a day) is midnight of the next day.
std::optional<date::local_seconds> ParseStamp(std::string_view stamp);

// How a contact stands in the entry.
enum class Standing {
    counts,   // scored
    dupe,     // same call, band and Field Day mode as an earlier contact that counts
    invalid,  // a band without contacts, outside the period, no class and section, or a
              // call sign with a space inside
};

// A contact of the merged entry.
struct Contact {
    LoggedContact logged{};
    std::size_t log = 0;    // index of the log it came from
    std::size_t entry = 0;  // 1-based position among that log's entries
    FieldDayMode mode = FieldDayMode::phone;
    date::sys_seconds utc{};
    std::optional<Exchange> received{};
    const FieldDayBand* band = nullptr;  // nullptr on a band without contacts
    bool insidePeriod = false;
    bool gota = false;  // made by the GOTA station
    Standing standing = Standing::counts;
    std::optional<std::size_t> dupeOf{};  // index in the entry's contacts of the one that counts
};

}  // namespace qx::fd
