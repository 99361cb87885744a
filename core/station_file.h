// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club's station file ("station.toml" in the club folder) as the logger
// reads it: by the one schema quorvex-fd reads it by (`ParseStation`), as a
// peer's file (see peer_file.h), so that both programs see the same zone,
// class and stations.
#include <optional>
#include <string>

#include "core/station.h"
#include "platform/files/file_io.h"

namespace qx::fd {

// The station file of the club folder `club`; nothing when there is none,
// when it is not a regular file inside the club folder, cannot be read or is
// not a valid station file (quorvex-fd refuses such a file too).
std::optional<Station> ReadClubStationFile(const std::string& club,
                                           FileOps& ops = DefaultFileOps());

}  // namespace qx::fd
