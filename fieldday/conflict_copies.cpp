// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/conflict_copies.h"

#include <algorithm>

#include "core/club_folder.h"
#include "core/conflict_merge.h"
#include "core/peer_file.h"
#include "platform/files/text_file.h"

namespace qx::fd {
namespace {

// Finds the conflict copies beside each log, works out which entries only the copy holds, and
// words the result for two kinds of reader. FindConflictCopies does all the reading; the other
// functions work on its list alone, so they can be called in any order after it. A copy that could
// not be read stays in that list with its reason in `unreadable` and no entries, and both text
// functions test for that first.
constexpr std::size_t kCopiesPerLog = 16;
constexpr std::size_t kCallsNamed = 5;

// Syncthing names the copy of "name.ext" "name.sync-conflict-DATE-TIME-DEVICE.ext".
std::vector<std::string> CopiesOf(const std::string& log, FileOps& ops) {
    const PathParts parts = SplitPath(log);
    std::vector<std::string> copies;
    for (const std::string& name : SyncConflictCopies(parts.directory, parts.name, ops)) {
        // Copies past the limit are left out without a message; which ones depends on the order
        // SyncConflictCopies returns.
        if (copies.size() == kCopiesPerLog) break;
        copies.push_back(JoinPath(parts.directory, name));
    }
    return copies;
}

std::string MergeCommand(const ConflictCopy& copy) {
    return "quorvex-fd merge " + copy.log + " " + copy.copy;
}

}  // namespace

std::vector<ConflictCopy> FindConflictCopies(const std::vector<std::string>& logs, FileOps& ops) {
    std::vector<ConflictCopy> found;
    for (const std::string& log : logs) {
        const std::vector<std::string> copies = CopiesOf(log, ops);
        // A log without copies is not read here at all.
        if (copies.empty()) continue;
        // The copies are another laptop's: read only as regular files in the
        // log's own folder.
        const std::string folder = FolderOf(log);
        // Read once for each log, then compared with every copy of it.
        auto own = qx::ReadStationLog(log, folder, ops);
        // Stands in for the log's entries when the log itself cannot be read, so the copy is then
        // compared with an empty list rather than skipped.
        const std::vector<std::string_view> none;
        for (const std::string& path : copies) {
            ConflictCopy copy{.log = log, .copy = path, .onlyHere = {}, .unreadable = {}};
            auto theirs = qx::ReadStationLog(path, folder, ops);
            if (!theirs) {
                // `onlyHere` stays empty here, so the copy is still reported but does not make
                // ConflictCopiesHoldContacts true.
                copy.unreadable = theirs.error();
            } else {
                const auto& entries = theirs.value().reading.entries;
                // The indexes in fromCopy count from 0 and entry numbers from 1, hence i + 1
                // below. The text is copied into a string because `theirs` ends with this pass of
                // the loop.
                for (std::size_t i :
                     MergeEntries(own ? own.value().reading.entries : none, entries).fromCopy)
                    copy.onlyHere.emplace_back(i + 1, std::string(entries[i]));
            }
            found.push_back(std::move(copy));
        }
    }
    return found;
}

bool ConflictCopiesHoldContacts(const std::vector<ConflictCopy>& copies) {
    return std::any_of(copies.begin(), copies.end(),
                       [](const ConflictCopy& copy) { return !copy.onlyHere.empty(); });
}

std::string ConflictCopyReport(const std::vector<ConflictCopy>& copies) {
    std::string report;
    for (const ConflictCopy& copy : copies) {
        if (!copy.unreadable.empty()) {
            // Entries are numbered from 1, so 0 marks a line about the copy as a whole.
            report += copy.copy + ":0: warning: a conflict copy of " + copy.log +
                      " that cannot be read: " + copy.unreadable + "\n";
            continue;
        }
        for (const auto& [number, entry] : copy.onlyHere)
            report += copy.copy + ":" + std::to_string(number) +
                      ": error: only in this conflict copy of " + copy.log +
                      ", not counted: " + entry + "\n";
        // This closing line follows the copy's entry lines and takes its severity from them: 1
        // entry gives "error" and "1 entry", none gives "warning" and "0 entries".
        report += copy.copy + ":0: " + (copy.onlyHere.empty() ? "warning" : "error") +
                  ": a conflict copy of " + copy.log + " with " +
                  std::to_string(copy.onlyHere.size()) +
                  (copy.onlyHere.size() == 1 ? " entry" : " entries") +
                  " the log lacks; merge it: " + MergeCommand(copy) + "\n";
    }
    return report;
}

std::vector<std::string> ConflictCopyProblems(const std::vector<ConflictCopy>& copies) {
    std::vector<std::string> problems;
    for (const ConflictCopy& copy : copies) {
        if (!copy.unreadable.empty()) {
            problems.push_back(copy.copy + ": a conflict copy of " + copy.log +
                               " that cannot be read: " + copy.unreadable);
            continue;
        }
        // The calls of the first few, as the log names them.
        std::string calls;
        for (std::size_t i = 0; i < copy.onlyHere.size() && i < kCallsNamed; ++i) {
            // An entry starts with its call sign, so its first 10 characters less the trailing
            // spaces name it; a shorter entry is taken whole.
            std::string_view call = std::string_view(copy.onlyHere[i].second).substr(0, 10);
            while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
            calls += (i ? ", " : ": ") + std::string(call);
        }
        // With 7 entries the text becomes ": " and five calls, then ", +2".
        if (copy.onlyHere.size() > kCallsNamed)
            calls += ", +" + std::to_string(copy.onlyHere.size() - kCallsNamed);
        problems.push_back(copy.copy + ": " + std::to_string(copy.onlyHere.size()) +
                           (copy.onlyHere.size() == 1 ? " entry" : " entries") +
                           " only in this conflict copy of " + copy.log + " not counted" + calls +
                           " (" + MergeCommand(copy) + ")");
    }
    return problems;
}

}  // namespace qx::fd
