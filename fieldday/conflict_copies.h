// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Syncthing's conflict copies beside the logs of the entry: when two laptops
// wrote one station's log while apart, the contacts of one version lie in
// "quorvex.sync-conflict-*.log" beside the log, and count nowhere until they
// are merged in (the station's logger does it when it sees one; `quorvex-fd
// merge LOG COPY` by hand). check, score and the scoreboard name each copy
// and the entries found only there.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/file_io.h"

namespace qx::fd {

struct ConflictCopy {
    std::string log;   // "b/quorvex.log"
    std::string copy;  // "b/quorvex.sync-conflict-20260627-140506-ABCDEFG.log"
    // The entries only the copy holds, with their entry numbers in it.
    std::vector<std::pair<std::size_t, std::string>> onlyHere;
    std::string unreadable;  // why the copy could not be read, or empty
};

// The conflict copies beside each of `logs` ("b/quorvex.log" has
// "b/quorvex.sync-conflict-*.log"), in the logs' order, at most 16 a log.
std::vector<ConflictCopy> FindConflictCopies(const std::vector<std::string>& logs,
                                             FileOps& ops = DefaultFileOps());

// check's lines for them, in the compilers' form: an error for each entry
// found only in a copy, a warning for a copy that holds nothing more or
// cannot be read, and how to merge. Empty without copies.
std::string ConflictCopyReport(const std::vector<ConflictCopy>& copies);
bool ConflictCopiesHoldContacts(const std::vector<ConflictCopy>& copies);

// One line a copy, for score's standard error and the scoreboard's problems:
// "b/quorvex.sync-conflict-X.log: 6 entries only in this conflict copy of
// b/quorvex.log not counted: K1ABC, W1AW, ... (quorvex-fd merge b/quorvex.log b/...)",
// naming the calls of the first five.
std::vector<std::string> ConflictCopyProblems(const std::vector<ConflictCopy>& copies);

}  // namespace qx::fd
