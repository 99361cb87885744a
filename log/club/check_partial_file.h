// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check-partial file: one call a line (the common MASTER.SCP form), lines
// beginning with '#' and empty lines left out, read once at start. It comes
// from anywhere: at most kMaxCheckPartialBytes are read and
// kMaxCheckPartialCalls calls kept; a line that is no call (a character no
// call has, fewer than 3 or more than 9 characters) is left out and counted.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/peer_file.h"
#include "log/club/partial_calls.h"
#include "platform/files/file_io.h"

namespace qx {

inline constexpr std::size_t kMaxCheckPartialBytes = 8 << 20;
inline constexpr std::size_t kMaxCheckPartialCalls = 250000;

struct CheckPartialCalls {
    PartialCalls calls;
    std::size_t refused = 0;  // lines that are no call
    bool cut = false;         // more calls than are kept
};

CheckPartialCalls ParseCheckPartial(std::string_view text);

// The file at `path` inside the station folder (the working directory), or
// why it was not read ("a FIFO (named pipe)", "... too large").
Result<CheckPartialCalls, std::string> ReadCheckPartialFile(const std::string& path,
                                                            FileOps& ops = DefaultFileOps());

}  // namespace qx
