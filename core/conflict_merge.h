// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Syncthing's conflict copy of a station's log merged into the log: when two
// laptops wrote one station's log while apart, Syncthing keeps one version
// as the log and the other beside it as "quorvex.sync-conflict-*.log". Both
// hold contacts that count. The merge keeps every entry of either file once
// (an entry is a whole line; one written twice is kept as often as the file
// holding it more often has it), in the log's order with the copy's own
// entries placed after the entry they followed in the copy; it is written as
// a Delete's rewrite is (a new file, flushed, renamed over the log), and the
// copy is then renamed aside ("....log.merged"), so nothing of it is lost
// and it is no conflict copy any more. An entry the log deleted but the copy
// still holds comes back: a contact is never lost by a merge.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_file.h"

namespace qx {

// The union of two versions of one log's entries, in the log's order; the
// views point into the two inputs.
struct MergedEntries {
    std::vector<std::string_view> entries;
    // Where the entries only the copy had lie in it, in the copy's order.
    std::vector<std::size_t> fromCopy;
};
MergedEntries MergeEntries(const std::vector<std::string_view>& log,
                           const std::vector<std::string_view>& copy);

// The name the copy goes by once merged: "quorvex.sync-conflict-X.log.merged".
std::string MergedCopyName(const std::string& copyName);

// Merges the copy at `copyPath` into `log`; how many entries came in, or why
// nothing was done (the copy is no log, cannot be read, the log cannot be
// written: both files are then as they were). With nothing new in the copy
// the log is not written, and the copy is still renamed aside.
struct MergeOutcome {
    std::size_t added = 0;
    std::vector<std::string> addedEntries;
    std::string mergedName;  // the copy's new name
};
Result<MergeOutcome, std::string> MergeConflictCopy(LogFile& log, const std::string& copyPath);

}  // namespace qx
