// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// This laptop's operators' file (quorvex.ops in the station folder, the one
// writer as for the log): who is at the key now, and each change appended,
// flushed and synced before it counts. The operator at start is the last
// sign-on the file holds. Through `FileOps` only; nothing here prints.
#include <string>

#include "core/operators_file.h"
#include "platform/files/file_io.h"

namespace qx {

class OperatorsLog {
public:
    explicit OperatorsLog(std::string folder, FileOps& ops = DefaultFileOps());

    // Reads the file for the operator signed on last; a file that is not
    // there is nobody signed on. The error of a file that cannot be read.
    FileStatus Load();
    // Appends `signOn` durably, then makes it the current one; on a failure
    // the current operator stays as it was.
    FileStatus SignOn(const fd::SignOn& signOn);

    // The sign-on in force: its `call` is empty while nobody is signed on.
    const fd::SignOn& Current() const { return current_; }
    // The call of the operator at the key, for whatever sends it (a keyer's
    // {OPERATOR}); empty while nobody is signed on.
    const std::string& CurrentCall() const { return current_.call; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    FileOps* ops_;
    fd::SignOn current_{};
};

}  // namespace qx
