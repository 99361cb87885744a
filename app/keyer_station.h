// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the station file gives the keyer's messages: the station's call, class
// and section, and at the GOTA station (`[stations.NAME]` with `gota = true`,
// NAME the station folder's name) its own call for {MYCALL}. The file is
// read by the core's one reader of station.toml, as quorvex-fd reads it: a
// file it refuses, or none, leaves the fields empty.
#include <string>

#include "app/keyer/messages.h"
#include "core/station.h"
#include "platform/files/file_io.h"

namespace qx {

// From "station.toml" in `folder` (the club folder, or the station folder
// without a club), for the station folder named `station`.
MessageFields StationMessageFields(const std::string& folder, const std::string& station,
                                   FileOps& ops = DefaultFileOps());
MessageFields StationMessageFields(const fd::Station& file, const std::string& station);

}  // namespace qx
