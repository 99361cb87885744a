// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contact line: one recorded contact as a text line of fixed columns, and
// the log-file entry that holds it. Pure functions; no I/O.
//
// Columns with the normal 19-character time stamp: call sign 1-11, exchange
// 12-21, stamp 22-40, two spaces, band/mode 43-60, four spaces, QSL answer
// from 65. A stamp of another length shifts everything after it.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

inline constexpr std::size_t kCallSignCut = 9;
inline constexpr std::size_t kCallSignWidth = 11;
inline constexpr std::size_t kExchangeCut = 9;
inline constexpr std::size_t kExchangeWidth = 10;
inline constexpr std::size_t kBandModeCut = 18;
inline constexpr std::size_t kBandModeWidth = 18;
// The separators between the columns: after the stamp, after the band/mode.
inline constexpr std::size_t kStampGap = 2;
inline constexpr std::size_t kBandModeGap = 4;

// The columns, counted from 0, of a line with the normal time stamp; the only
// column rules: every reader of a contact line reads by these.
inline constexpr std::size_t kExchangeColumn = kCallSignWidth;
inline constexpr std::size_t kStampColumn = kExchangeColumn + kExchangeWidth;
inline constexpr std::size_t kStampLength = 19;  // "HH:MM:SS MM-DD-YYYY"
inline constexpr std::size_t kBandModeColumn = kStampColumn + kStampLength + kStampGap;
inline constexpr std::size_t kQslColumn = kBandModeColumn + kBandModeWidth + kBandModeGap;
static_assert(kStampColumn == 21 && kBandModeColumn == 42 && kQslColumn == 64);

// A contact line cut at those columns, as views into it, every byte in one
// column: the dupe check's lenient reader and quorvex-fd's strict one both
// read by this split. A column the line ends inside is cut where it ends,
// one past its end empty; the QSL answer is the rest of the line.
struct ContactColumns {
    std::string_view callSign;          // columns 1-11
    std::string_view exchange;          // 12-21
    std::string_view stamp;             // 22-40
    std::string_view gapAfterStamp;     // 41-42, spaces
    std::string_view bandMode;          // 43-60
    std::string_view gapAfterBandMode;  // 61-64, spaces
    std::string_view qsl;               // from 65
};

constexpr ContactColumns SplitContactColumns(std::string_view line) {
    const auto at = [line](std::size_t from, std::size_t count) {
        return from < line.size() ? line.substr(from, count) : std::string_view();
    };
    return {.callSign = at(0, kCallSignWidth),
            .exchange = at(kExchangeColumn, kExchangeWidth),
            .stamp = at(kStampColumn, kStampLength),
            .gapAfterStamp = at(kStampColumn + kStampLength, kStampGap),
            .bandMode = at(kBandModeColumn, kBandModeWidth),
            .gapAfterBandMode = at(kBandModeColumn + kBandModeWidth, kBandModeGap),
            .qsl = at(kQslColumn, std::string_view::npos)};
}

// The texts as the contact line keeps them; the entry procedure writes them
// back into their boxes so that an over-long entry is visibly shortened.
std::string_view CutCallSign(std::string_view callSign);
std::string_view CutExchange(std::string_view exchange);
std::string_view CutBandMode(std::string_view bandMode);

// Call sign cut to 9 and padded to 11, exchange cut to 9 and padded to 10, the
// stamp as it is, "  ", band/mode cut to 18 and padded to 18, "    ", the QSL
// answer as it is; the whole cut to 32767 characters, the most an entry holds.
std::string ContactLine(std::string_view callSign, std::string_view exchange,
                        std::string_view stamp, std::string_view bandMode, std::string_view qsl);

// The bytes of one log-file entry, CR LF at its end, in a form the log reader
// reads back as exactly `line` (cut to 32767 bytes):
// - quoted, '"' line '"', when the line holds no double quote and no NUL;
// - otherwise unquoted when it holds no comma and no LF, neither begins with a
//   tab nor ends with a space: a tab goes first when it begins with a space or
//   a quote, and an LF before each CR keeps the CR in the entry;
// - otherwise, a line no log reading gives (a quote and a comma, say, from a
//   program that wrote quotes inside quotes), quoted with each double quote
//   made a single one and each NUL dropped: this changes the line once and
//   reads back the same from then on.
// Ctrl-Z, which would end the log's data, never goes into an entry.
std::string LogEntry(std::string_view line);
// The same bytes added to the end of `out`.
void AppendLogEntry(std::string& out, std::string_view line);

}  // namespace qx
