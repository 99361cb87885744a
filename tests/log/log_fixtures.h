// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Log contents for the log-file tests.
#include <string>
#include <vector>

#include "core/contact_line.h"

namespace qx::testing {

// The bytes of a log holding `lines`, as the log writer writes them.
inline std::string Entries(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += LogEntry(line);
    return bytes;
}

}  // namespace qx::testing
