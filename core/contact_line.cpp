// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contact_line.h"

#include <cstdint>
#include <cstring>

#include "platform/text/text.h"

namespace qx {
namespace {

// Builds the fixed-column text of a contact and encodes a line as a log entry. ContactLine cuts
// and pads the fields; AppendLogEntry cuts the line to the longest an entry holds, then takes the
// first of three forms that fits: quoted as is, unquoted with guard bytes, or quoted with
// characters replaced or dropped. The order matters, since only the last form changes the line's
// content.
constexpr char kEndOfDataByte = '\x1A';

// Whether any byte of the 8 in `word` is zero.
constexpr bool HoldsZeroByte(std::uint64_t word) {
    // Taking 1 from a zero byte sets its high bit, and ~word rules out bytes that had that bit
    // already. A borrow starts only at a zero byte, so the yes or no is right, though not which
    // byte it was.
    return ((word - 0x0101010101010101) & ~word & 0x8080808080808080) != 0;
}

// No quote, NUL or Ctrl-Z: one pass over the line, 8 bytes at a time, as a
// rewrite asks it of every line.
bool QuotesAsIs(std::string_view line) {
    constexpr std::uint64_t kQuotes = 0x2222222222222222, kEnds = 0x1A1A1A1A1A1A1A1A;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        // Copied because the line's bytes need not be aligned for a 64-bit read. Byte order does
        // not matter to the test.
        std::memcpy(&word, line.data() + i, 8);
        // XOR turns a sought byte into zero: 0x22 ^ 0x22 is 0.
        if (HoldsZeroByte(word) || HoldsZeroByte(word ^ kQuotes) || HoldsZeroByte(word ^ kEnds))
            return false;
    }
    for (; i < line.size(); ++i)
        if (line[i] == '"' || line[i] == '\0' || line[i] == kEndOfDataByte) return false;
    return true;
}

bool GoesUnquoted(std::string_view line) {
    // A leading tab is refused because AppendUnquoted puts one there as its own guard.
    return line.find_first_of(std::string_view(",\n\x1A", 3)) == std::string_view::npos &&
           !line.starts_with('\t') && !line.ends_with(' ');
}

void AppendUnquoted(std::string& entry, std::string_view line) {
    if (line.starts_with(' ') || line.starts_with('"')) entry += '\t';
    for (char c : line) {
        if (c == '\r') entry += '\n';
        entry += c;
    }
}

void AppendQuotedStripped(std::string& entry, std::string_view line) {
    entry += '"';
    for (char c : line) {
        if (c == '"')
            entry += '\'';
        else if (c != '\0' && c != kEndOfDataByte)
            entry += c;
    }
    entry += '"';
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    // A text longer than the width is not cut and would shift the columns after it, so ContactLine
    // cuts first.
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}

}  // namespace

std::string_view CutCallSign(std::string_view callSign) { return callSign.substr(0, kCallSignCut); }
std::string_view CutExchange(std::string_view exchange) { return exchange.substr(0, kExchangeCut); }
std::string_view CutBandMode(std::string_view bandMode) { return bandMode.substr(0, kBandModeCut); }

std::string ContactLine(std::string_view callSign, std::string_view exchange,
                        std::string_view stamp, std::string_view bandMode, std::string_view qsl) {
    std::string line;
    line.reserve(kCallSignWidth + kExchangeWidth + stamp.size() + kStampGap + kBandModeWidth +
                 kBandModeGap + qsl.size());
    AppendPadded(line, CutCallSign(callSign), kCallSignWidth);
    AppendPadded(line, CutExchange(exchange), kExchangeWidth);
    line += stamp;
    line.append(kStampGap, ' ');
    AppendPadded(line, CutBandMode(bandMode), kBandModeWidth);
    line.append(kBandModeGap, ' ');
    line += qsl;
    // The cut takes from the end, so an over-long QSL answer is shortened before any column.
    if (line.size() > kMaxTextLength) line.resize(kMaxTextLength);
    return line;
}

std::string LogEntry(std::string_view line) {
    std::string entry;
    AppendLogEntry(entry, line);
    return entry;
}

void AppendLogEntry(std::string& entry, std::string_view line) {
    // Cut before the form is chosen, so a quote beyond the limit has no say in it.
    line = line.substr(0, kMaxTextLength);
    entry.reserve(entry.size() + line.size() + 4);
    if (QuotesAsIs(line)) {
        entry += '"';
        entry += line;
        entry += '"';
    } else if (GoesUnquoted(line)) {
        AppendUnquoted(entry, line);
    } else {
        AppendQuotedStripped(entry, line);
    }
    entry += "\r\n";
}

}  // namespace qx
