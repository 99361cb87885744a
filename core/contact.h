// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One contact of a Field Day entry, read back out of a contact line by its
// fixed columns: call sign 1-11, exchange 12-21, stamp 22-40 (HH:MM:SS
// MM-DD-YYYY, the laptop clock's local time), two spaces, band/mode 43-60,
// four spaces, the QSL answer from 65. An entry with a control character is
// no contact. Pure; no I/O.
#include <date/date.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/contact_line.h"
#include "core/rules.h"
#include "core/sections.h"

namespace qx::fd {

// Why an entry is not a contact that can be scored.
struct LineError {
    std::string message;
};

// What the contact line holds, as logged, in a few bytes of its own: each
// contact holds one, so it outlives the line it was read from.
class LoggedContact {
public:
    std::string_view Call() const { return {call_.data(), callLength_}; }  // columns 1-11, trimmed
    std::string_view ExchangeText() const {                                // 12-21, trimmed
        return {exchange_.data(), exchangeLength_};
    }
    // The QSL answer from column 65 when it is one character, as the logger
    // writes it ('Y', 'N'); '\0' for an answer of any other length.
    char QslAnswer() const { return qsl_; }
    // Of the band/mode in columns 43-60, out of the log's table of the 44.
    std::string_view Band() const;     // "20m"
    std::string_view LogMode() const;  // "CW"
    date::local_seconds Local() const;
    std::size_t BandModeIndex() const { return bandMode_; }  // its place in the log's table

private:
    friend std::variant<LoggedContact, LineError> ParseContactLine(std::string_view line);

    // A contact line leaves spaces after the call sign's first 9 columns and
    // in the exchange's last one. The stamp's seconds take 40 bits, low byte
    // first: its years 0000-9999 need 39.
    std::array<char, kCallSignCut> call_{};
    std::array<char, kExchangeCut> exchange_{};
    std::array<std::uint8_t, 5> local_{};
    std::uint8_t callLength_ = 0, exchangeLength_ = 0;
    std::uint8_t bandMode_ = 0;  // its place in the log's table
    char qsl_ = '\0';
};

// The contact of `line`.
std::variant<LoggedContact, LineError> ParseContactLine(std::string_view line);

// "HH:MM:SS MM-DD-YYYY" as the logger stamps it; 24:00:00 (the clock's
// hundredths rounded up at the end of a day) is midnight of the next day.
std::optional<date::local_seconds> ParseStamp(std::string_view stamp);

// How a contact stands in the entry.
enum class Standing : std::uint8_t {
    counts,   // scored
    dupe,     // same call, band and Field Day mode as an earlier contact that counts
    invalid,  // a band without contacts, outside the period, no class and section, or a
              // call sign with a space inside
};

// A contact of the merged entry.
// (An entry holds many: the members are laid out to take 64 bytes.)
struct Contact {
    static constexpr std::uint8_t kNoBand = 0xFF;

    LoggedContact logged{};
    // Its place in the rules' bands; kNoBand on a band without contacts.
    std::uint8_t band = kNoBand;
    FieldDayMode mode = FieldDayMode::phone;
    bool insidePeriod = false;
    bool gota = false;  // made by the GOTA station
    Standing standing = Standing::counts;
    date::sys_seconds utc{};
    std::uint32_t log = 0;     // index of the log it came from
    std::uint32_t entry = 0;   // 1-based position among that log's entries
    std::uint32_t dupeOf = 0;  // of a dupe: index in the entry's contacts of the one that counts
    std::optional<Exchange> received{};
};
static_assert(sizeof(Contact) <= 64);

}  // namespace qx::fd
