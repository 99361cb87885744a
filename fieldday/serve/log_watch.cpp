// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/log_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

DirectoryWatcher OpenWatcher() {
    auto watcher = DirectoryWatcher::OpenForFolders();
    if (!watcher)
        throw WatchError("cannot watch the logs for changes: " + watcher.error().Reason());
    return std::move(watcher.value());
}

}  // namespace

LogWatch::LogWatch() : watcher_(OpenWatcher()), stop_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (stop_ < 0)
        throw WatchError(std::string("cannot watch the logs for changes: ") + std::strerror(errno));
}

LogWatch::~LogWatch() { close(stop_); }

void LogWatch::Follow(const WatchPlan& plan) {
    for (const std::string& directory : plan.directories)
        watcher_.AddFolder(directory);  // a folder that is gone is no change
    names_.clear();
    for (const std::string& name : plan.names) names_.push_back(UpperCase850(name));
}

bool LogWatch::Drain() {
    const FolderChanges changes = watcher_.Collect();
    if (changes.everything || changes.foldersChanged || changes.folderGone) return true;
    for (const auto& [folder, names] : changes.files)
        for (const std::string& name : names)
            if (std::find(names_.begin(), names_.end(), UpperCase850(name)) != names_.end())
                return true;
    return false;
}

LogWatch::Wake LogWatch::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[] = {{.fd = watcher_.Fd(), .events = POLLIN, .revents = 0},
                        {.fd = stop_, .events = POLLIN, .revents = 0}};
        const int ready = poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (fds[1].revents) return Wake::stopped;
        if (ready < 0 && errno != EINTR) return Wake::stopped;
        if (fds[0].revents && Drain()) return Wake::change;
        if (left.count() <= 0) return Wake::timeout;
    }
}

void LogWatch::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
}

}  // namespace qx::fd
