// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/station_file.h"

#include "core/peer_file.h"

namespace qx::fd {

// Reads and parses the file in one step; a failed read and a `StationError` both become nothing,
// so callers cannot tell them apart.
std::optional<Station> ReadClubStationFile(const std::string& club, FileOps& ops) {
    const std::string path = JoinPath(club, kStationFileName);
    // An empty `club` is passed as ".", the current directory.
    auto text = ReadPeerFile(ops, path, club.empty() ? "." : club, kMaxStationFileBytes);
    if (!text) return std::nullopt;
    try {
        return ParseStation(text.value(), std::string(kStationFileName));
    } catch (const StationError&) {
        return std::nullopt;
    }
}

}  // namespace qx::fd
