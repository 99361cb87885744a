// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scoreboard reads of a request itself, before the HTTP library
// parses it: where the request head (request line and header fields) ends,
// so that a head larger than the limit is refused before it is held, and
// the fields that ask for byte ranges, which it takes out. Pure.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx::fd {

inline constexpr std::size_t kRequestHeadLimit = 8 * 1024;

struct HeadScan {
    enum class State { incomplete, complete, tooLarge } state = State::incomplete;
    std::size_t length = 0;  // complete: the head's bytes, its blank line included
};

// Scans the bytes received so far: the head ends at the first empty line
// (CR LF CR LF, or LF LF); a head that has not ended within `limit` bytes is
// too large.
HeadScan ScanRequestHead(std::string_view received, std::size_t limit = kRequestHeadLimit);

// The head without its Range and If-Range fields (and their continuation
// lines), every other byte as it was.
std::string WithoutRangeFields(std::string_view head);

}  // namespace qx::fd
