// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for the logs to change, with the folder watcher (inotify) on their
// directories: a write, a file created, deleted or renamed over a log (as the
// logger's Delete and Syncthing replace files), a station folder created. No
// polling: the thread sleeps in poll(2) until the kernel or Stop() wakes it.
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "fieldday/serve/log_sources.h"
#include "platform/files/directory_watcher.h"

namespace qx::fd {

class WatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LogWatch {
public:
    LogWatch();  // WatchError when inotify is not at hand
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // Watches the plan's directories (those that exist; the ones already
    // watched stay) and, from now on, counts only changes to its names
    // (letter case ignored) and to folders.
    void Follow(const WatchPlan& plan);

    enum class Wake { change, timeout, stopped };
    Wake Wait(std::chrono::milliseconds timeout);
    // Safe from another thread and from a signal handler.
    void Stop();

private:
    bool Drain();  // reads the pending events; true when one of them is a change

    DirectoryWatcher watcher_;
    int stop_ = -1;  // an eventfd
    std::vector<std::string> names_;
};

}  // namespace qx::fd
