// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the station logs and the station file, finding them in a station's
// or a club's folder, and writing a new station file. Every failure is an
// `InputError` whose message names the file; nothing here prints or exits.
// All file access goes through `FileOps`.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/station.h"
#include "fieldday/entry.h"
#include "platform/files/file_io.h"

namespace qx::fd {

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The entries of the log at `path` by the logger's reading rule. A file that
// cannot be read, one too large for the memory there is, or one whose
// entries are none of them a contact line, is an `InputError`; an empty file
// is a log without contacts.
StationLog ReadStationLog(const std::string& path, FileOps& ops = DefaultFileOps());

// The logs at `paths`, in that order, read as `ReadStationLog` reads one. A
// file named twice (by the same name, another one or a link) is an
// `InputError`: its contacts would all be dupes of themselves.
std::vector<StationLog> ReadStationLogs(const std::vector<std::string>& paths,
                                        FileOps& ops = DefaultFileOps());

// The logs to read when none is named. In a club folder, the logs of its
// station folders (`ScanClubFolder`): each sub-folder (not a hidden one)
// holding a quorvex.log (or QUORVEX.LOG) that is a regular file inside the
// club folder, in name order, as "a/quorvex.log". Elsewhere the log the
// logger uses in the current directory: quorvex.log, or an existing
// QUORVEX.LOG.
std::vector<std::string> DefaultLogPaths(FileOps& ops = DefaultFileOps());

// The station file to read: `named` (which must then exist), else
// ./station.toml when there is one. A station.toml that exists but cannot be
// looked at (a link loop, no permission) or is a link out of the current
// folder is an `InputError`.
std::optional<std::string> FindStationFile(const std::string& named,
                                           FileOps& ops = DefaultFileOps());

// The station file at `path`; `StationError` for its content, `InputError`
// when it cannot be read.
Station ReadStationFile(const std::string& path, FileOps& ops = DefaultFileOps());

// Writes `text` as a new station file at `path`, all of it or nothing: an
// existing file (or anything else by that name) is left as it is and is an
// `InputError`, as is a directory that cannot be written.
void WriteNewStationFile(const std::string& path, const std::string& text,
                         FileOps& ops = DefaultFileOps());

}  // namespace qx::fd
