// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CW speed kept for the next start: `speed = WPM` in keyer.toml of the
// station folder. The station folder has one writer (its station mark), so
// the speed stays with the station's operators, where quorvex.toml, which a
// club shares among all its laptops, would hand one station's speed to all.
// A missing or unreadable file, or a speed outside 4-60, reads as none.
#include <optional>
#include <string>

#include "platform/files/file_io.h"

namespace qx {

inline constexpr const char* kSpeedFileName = "keyer.toml";

std::optional<int> ReadKeptSpeed(FileOps& ops, const std::string& folder);
// Replaces the file whole (a temporary renamed over it); false when it could not.
bool KeepSpeed(FileOps& ops, const std::string& folder, int wpm);

}  // namespace qx
