// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/directory_watcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qx {
namespace {

constexpr std::uint32_t kRootEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kAloneEvents = kFolderEvents | IN_MODIFY | IN_MOVE_SELF;

}  // namespace

Result<DirectoryWatcher> DirectoryWatcher::Open(const std::string& folder) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return LastError("inotify_init1", folder);
    DirectoryWatcher watcher(fd, folder.empty() ? "." : folder);
    watcher.rootWatch_ = inotify_add_watch(fd, watcher.folder_.c_str(), kRootEvents);
    if (watcher.rootWatch_ < 0) return LastError("inotify_add_watch", folder);
    watcher.WatchSubFolders();
    return watcher;
}

Result<DirectoryWatcher> DirectoryWatcher::OpenForFolders() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return LastError("inotify_init1", "");
    return DirectoryWatcher(fd, std::string());
}

void DirectoryWatcher::AddFolder(const std::string& folder) {
    const int watch = inotify_add_watch(fd_, folder.empty() ? "." : folder.c_str(), kAloneEvents);
    if (watch >= 0 && !subFolders_.contains(watch) && watch != rootWatch_)
        folders_.try_emplace(watch, folder);
}

DirectoryWatcher::DirectoryWatcher(DirectoryWatcher&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::move(other.folder_)),
      rootWatch_(other.rootWatch_),
      subFolders_(std::move(other.subFolders_)),
      folders_(std::move(other.folders_)),
      unwatched_(std::move(other.unwatched_)) {}

DirectoryWatcher& DirectoryWatcher::operator=(DirectoryWatcher&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
        rootWatch_ = other.rootWatch_;
        subFolders_ = std::move(other.subFolders_);
        folders_ = std::move(other.folders_);
        unwatched_ = std::move(other.unwatched_);
    }
    return *this;
}

DirectoryWatcher::~DirectoryWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

void DirectoryWatcher::WatchSubFolder(const std::string& name) {
    if (name.empty() || name.front() == '.') return;
    const std::string path = JoinPath(folder_, name);
    // IN_ONLYDIR fails on anything but a directory; a link that loops fails too.
    const int watch = inotify_add_watch(fd_, path.c_str(), kFolderEvents);
    if (watch >= 0) {
        subFolders_[watch] = name;
        unwatched_.erase(name);
    } else if (errno == ENOSPC || errno == ENOMEM) {
        unwatched_[name] = errno;
    }
}

void DirectoryWatcher::WatchSubFolders() {
    auto entries = DefaultFileOps().ListDirectory(folder_);
    if (!entries) return;
    for (const DirectoryEntry& entry : entries.value())
        if (!entry.regular) WatchSubFolder(entry.name);
}

// A symbolic link made or taken away in the watched folder: it may stand for
// a sub-folder, which inotify does not mark as one.
bool DirectoryWatcher::IsLinkEvent(std::uint32_t mask, const std::string& name) const {
    if (name.empty() || name.front() == '.') return false;
    if (mask & (IN_CREATE | IN_MOVED_TO)) {
        struct stat info {};
        return ::lstat(JoinPath(folder_, name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    for (const auto& [watch, folder] : subFolders_)
        if (folder == name) return true;
    return false;
}

FolderChanges DirectoryWatcher::Collect() {
    FolderChanges changes;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            const std::string name = event->len ? std::string(event->name) : std::string();
            if (event->mask & IN_Q_OVERFLOW) {
                changes.everything = true;
            } else if (event->wd == rootWatch_) {
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
                    changes.folderGone = true;
                    continue;
                }
                if (!(event->mask & IN_ISDIR) && !IsLinkEvent(event->mask, name)) continue;
                changes.foldersChanged = true;
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchSubFolder(name);
            } else if (auto folder = subFolders_.find(event->wd); folder != subFolders_.end()) {
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF)) {
                    changes.foldersChanged = true;
                    if (event->mask & IN_IGNORED) subFolders_.erase(folder);
                    continue;
                }
                if (event->mask & IN_UNMOUNT) continue;
                changes.files[folder->second].insert(name);
            } else if (auto alone = folders_.find(event->wd); alone != folders_.end()) {
                if (event->mask & (IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    changes.foldersChanged = true;
                    if (event->mask & IN_IGNORED) folders_.erase(alone);
                    continue;
                }
                if (event->mask & IN_UNMOUNT || name.empty()) continue;
                changes.files[alone->second].insert(name);
            }
        }
    }
    return changes;
}

}  // namespace qx
