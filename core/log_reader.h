// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading rule of the log file: turns the file's bytes into its entries.
// It reads back exactly what the log writer writes and also accepts text
// edited by hand. Pure; linear in the size of the data.
//
// - The data ends at its end or at the first Ctrl-Z (0x1A).
// - Spaces before an entry are skipped; data that holds only spaces has none.
// - Quoted entry: every byte after the opening quote up to the next quote or
//   the end of the data, commas, spaces, CR and LF included, NUL bytes dropped,
//   nothing trimmed. After the closing quote spaces are skipped, then one comma
//   or one CR (with an LF directly after it) is consumed; any other byte begins
//   the next entry.
// - Unquoted entry: up to the first comma, the first CR or the end of the data;
//   the comma, or the CR with an LF directly after it, is consumed. LF bytes are
//   dropped, and a CR directly after such an LF stays in the entry instead of
//   ending it. Leading tabs are dropped; the entry is cut to 32767 bytes, then
//   its trailing spaces are removed.
// - A quoted entry holds at most 32767 bytes; the rest of a longer one is dropped.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

inline constexpr char kEndOfData = '\x1A';  // Ctrl-Z

// Where the data of the log ends: the position of the first Ctrl-Z, or the size.
std::size_t LogDataEnd(std::string_view bytes);

std::vector<std::string> ReadLogEntries(std::string_view bytes);

// What must be written after `bytes` so that an entry appended there is read
// as an entry of its own while everything before it reads as it did: nothing
// after a complete entry, CR LF after an entry without its line end, a closing
// quote and CR LF after a torn quoted entry, LF after a lone CR, and a comma
// after an LF (a CR there would not end the entry).
std::string_view SeparatorBeforeAppend(std::string_view bytes);

// Both of the above in one pass.
struct LogReading {
    std::vector<std::string> entries;
    std::string_view separator;
};
LogReading ReadLog(std::string_view bytes);

// The same reading with the entries as views: into the bytes read where an
// entry is a run of them, as nearly every entry is; into `rebuilt` where the
// rule drops bytes from its middle (a NUL between quotes, a line feed inside
// an unquoted entry). The views into `rebuilt` stay valid when the whole is
// moved.
struct LogViews {
    std::vector<std::string_view> entries;
    std::deque<std::string> rebuilt;
    std::string_view separator;
};
LogViews ReadLogViews(std::string_view bytes);

}  // namespace qx
