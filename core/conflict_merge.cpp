// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conflict_merge.h"

#include <unordered_map>

#include "core/club_folder.h"
#include "core/peer_file.h"

namespace qx {

// Merges two versions of one log, then puts the result and the copy in their places on disk.
// MergeEntries pairs equal entries by occurrence and files what is left of the copy under the log
// entry it followed. MergeConflictCopy reads both files, writes the log only when something new
// came in, and renames the copy last. The merged entries are views, so the texts read from both
// files must live until the log is written.
MergedEntries MergeEntries(const std::vector<std::string_view>& log,
                           const std::vector<std::string_view>& copy) {
    // Where each entry of the log lies, in order, for matching the copy's.
    std::unordered_map<std::string_view, std::vector<std::size_t>> at;
    for (std::size_t i = 0; i < log.size(); ++i) at[log[i]].push_back(i);
    std::unordered_map<std::string_view, std::size_t> used;
    // after[i + 1]: the copy's own entries that follow the log's i-th; after[0] come first.
    std::vector<std::vector<std::string_view>> after(log.size() + 1);
    MergedEntries merged;
    std::size_t anchor = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const std::string_view entry = copy[i];
        auto found = at.find(entry);
        // The count pairs the n-th occurrence in the copy with the n-th in the log. With an entry
        // twice in the log and three times in the copy, two are matched and the third is added.
        std::size_t& taken = used[entry];
        if (found != at.end() && taken < found->second.size()) {
            // The anchor follows the match, even backwards. Log A B with copy B X A Y gives A Y B
            // X.
            anchor = found->second[taken++] + 1;
            continue;
        }
        after[anchor].push_back(entry);
        merged.fromCopy.push_back(i);
    }
    merged.entries.reserve(log.size() + merged.fromCopy.size());
    for (std::size_t i = 0; i <= log.size(); ++i) {
        if (i > 0) merged.entries.push_back(log[i - 1]);
        merged.entries.insert(merged.entries.end(), after[i].begin(), after[i].end());
    }
    return merged;
}

std::string MergedCopyName(const std::string& copyName) { return copyName + ".merged"; }

Result<MergeOutcome, std::string> MergeConflictCopy(LogFile& log, const std::string& copyPath) {
    // The copy is Syncthing's, from another laptop: a peer's file, read only
    // when it is a regular file in the log's own folder.
    const std::string folder = FolderOf(copyPath);
    auto copy = ReadStationLog(copyPath, folder, log.Ops());
    if (!copy) return "the conflict copy " + copyPath + " was not merged: " + copy.error();
    std::vector<std::string_view> own;
    LoadedLog loaded;
    if (log.Exists()) {
        auto read = log.LoadInPlace();
        if (!read) return "the log " + log.Name() + " cannot be read: " + read.error().Reason();
        loaded = std::move(read.value());
        // This copies views, not text, so `loaded` stands outside the block to outlive it. Without
        // a log, `own` stays empty and every entry of the copy is new.
        own = loaded.reading.entries;
    }
    const std::vector<std::string_view>& theirs = copy.value().reading.entries;
    const MergedEntries merged = MergeEntries(own, theirs);
    MergeOutcome outcome;
    outcome.added = merged.fromCopy.size();
    for (std::size_t i : merged.fromCopy) outcome.addedEntries.emplace_back(theirs[i]);
    if (outcome.added > 0) {
        const FileStatus written =
            log.Rewrite(merged.entries.size(), [&](std::size_t i) { return merged.entries[i]; });
        if (!written.ok())
            return "the log " + log.Name() + " was not merged: " + written.error().Reason();
    }
    const PathParts parts = SplitPath(copyPath);
    outcome.mergedName = MergedCopyName(parts.name);
    const std::string aside = JoinPath(parts.directory, outcome.mergedName);
    // The rename comes after the rewrite, so a failed write leaves the copy under its conflict
    // name, to be merged again. If only the rename fails, the next merge finds the entries already
    // in the log and adds none twice.
    if (log.Ops().Rename(copyPath.c_str(), aside.c_str()) != 0)
        return "the conflict copy " + copyPath + " is merged but could not be renamed to " +
               outcome.mergedName + ": " + LastError("rename", copyPath).Reason();
    return outcome;
}

}  // namespace qx
