// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the station logs named on the command line, and the station file.
// Every failure is an `InputError` whose message names the file; nothing
// here prints or exits.
#include <stdexcept>
#include <string>
#include <vector>

#include "fieldday/entry.h"
#include "fieldday/station.h"

namespace qx::fd {

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The entries of the log at `path` by the logger's reading rule. A file that
// cannot be read, or whose entries are none of them a contact line, is an
// `InputError`; an empty file is a log without contacts.
StationLog ReadStationLog(const std::string& path);

// The logs at `paths`, in that order, read as `ReadStationLog` reads one. A
// file named twice (by the same name, another one or a link) is an
// `InputError`: its contacts would all be dupes of themselves.
std::vector<StationLog> ReadStationLogs(const std::vector<std::string>& paths);

// The log the logger uses in the current directory: quorvex.log, or an
// existing QUORVEX.LOG.
std::string DefaultLogPath();

// The station file at `path`; `StationError` for its content, `InputError`
// when it cannot be read.
Station ReadStationFile(const std::string& path);

}  // namespace qx::fd
