// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches a folder and each of its sub-folders for files that change, by
// inotify: no polling. A file written and closed, created, removed, or renamed
// into place over another (as Syncthing and atomic replaces do) is a change;
// a sub-folder that appears is watched from then on. The watcher's descriptor
// becomes readable when there is something to collect; `Collect` never waits.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/files/file_io.h"

namespace qx {

// What changed since the last collection.
struct FolderChanges {
    // Sub-folders (by name; a folder added alone by its path) in which a file
    // changed, with the names of those files.
    std::map<std::string, std::set<std::string>> files;
    // Sub-folders that appeared, went or were renamed in the watched folder.
    bool foldersChanged = false;
    // Events were lost (the kernel's queue overflowed): look at everything again.
    bool everything = false;
    // The watched folder itself was removed, renamed or unmounted: nothing
    // more comes from this watcher.
    bool folderGone = false;
    bool Empty() const { return files.empty() && !foldersChanged && !everything && !folderGone; }
};

class DirectoryWatcher {
public:
    // Starts watching `folder` and its sub-folders as they are now.
    static Result<DirectoryWatcher> Open(const std::string& folder);
    // A watcher of single folders, each added by `AddFolder`.
    static Result<DirectoryWatcher> OpenForFolders();
    // Watches `folder` alone, not its sub-folders, from now on: a file in it
    // written (also while it stays open), created, removed or renamed is a
    // change of `files[folder]`; a sub-folder made or removed in it, or the
    // folder itself gone, is `foldersChanged`. A folder already watched stays
    // watched; one that is not there is no error, nothing comes from it.
    void AddFolder(const std::string& folder);
    DirectoryWatcher(DirectoryWatcher&& other) noexcept;
    DirectoryWatcher& operator=(DirectoryWatcher&& other) noexcept;
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;
    ~DirectoryWatcher();

    // Readable when changes wait to be collected.
    int Fd() const { return fd_; }
    // The changes that have arrived, without waiting; watches new sub-folders.
    FolderChanges Collect();
    // The sub-folders that could not be watched (the system's limit of
    // watches, fs.inotify.max_user_watches, reached), with the reason; their
    // changes do not arrive.
    const std::map<std::string, int>& Unwatched() const { return unwatched_; }

private:
    DirectoryWatcher(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
    void WatchSubFolder(const std::string& name);
    void WatchSubFolders();
    bool IsLinkEvent(std::uint32_t mask, const std::string& name) const;

    int fd_ = -1;
    std::string folder_;
    int rootWatch_ = -1;
    std::map<int, std::string> subFolders_;  // watch descriptor -> folder name
    std::map<int, std::string> folders_;     // watch descriptor -> folder added alone
    std::map<std::string, int> unwatched_;   // folder name -> errno
};

}  // namespace qx
