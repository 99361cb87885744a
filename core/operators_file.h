// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operators' file (quorvex.ops in the station folder): who was at the key
// from when, one sign-on a line, appended by the one laptop that logs there.
// A line is the time stamp exactly as the contact line has it (the laptop
// clock's "HH:MM:SS MM-DD-YYYY", so one zone and one clock offset read both
// files), the operator's call or "-" for nobody, then any of "logger=CALL",
// "youth" (18 or younger) and "coach=CALL", separated by spaces:
//
//   18:02:11 06-28-2025 K1ABC
//   18:40:00 06-28-2025 KD2YTH logger=K1ABC youth coach=W1XYZ
//   22:00:00 06-28-2025 -
//
// Blank lines and lines beginning with "#" are skipped; a bad line is named
// by its number and never stops the rest. Pure; no I/O.
#include <date/date.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::fd {

inline constexpr std::string_view kOperatorsFileName = "quorvex.ops";
// Larger files are refused before they are read: a year of sign-ons each
// minute is far less.
inline constexpr std::size_t kMaxOperatorsFileBytes = 4 << 20;

struct SignOn {
    date::local_seconds local{};  // the laptop clock's time of the change
    std::string call{};           // upper case; empty: nobody signed on
    std::string logger{};         // the person typing, where not the operator
    bool youth = false;
    std::string coach{};  // at the GOTA station

    bool operator==(const SignOn&) const = default;
};

struct OperatorsLineError {
    std::size_t line = 0;  // 1-based
    std::string message;
};

struct OperatorsFile {
    std::vector<SignOn> signOns;  // in the file's order
    std::vector<OperatorsLineError> errors;
};

// A call the file takes: a call sign (letters, digits, "/") of at most the
// contact line's 9 characters.
bool IsOperatorCall(std::string_view text);

// The line of `signOn`, "\n" at its end.
std::string OperatorsLine(const SignOn& signOn);

OperatorsFile ParseOperatorsFile(std::string_view text);

// The sign-on in force at `local` in `byTime` (sorted by time, as
// `SortedByTime` gives it): the last at or before it; nullptr before the
// first or when nobody was signed on then.
std::vector<SignOn> SortedByTime(std::vector<SignOn> signOns);
const SignOn* SignOnAt(const std::vector<SignOn>& byTime, date::local_seconds local);

}  // namespace qx::fd
