// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/log_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                  IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

LogWatch::LogWatch()
    : inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      stop_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (inotify_ < 0 || stop_ < 0)
        throw WatchError(std::string("cannot watch the logs for changes: ") + std::strerror(errno));
}

LogWatch::~LogWatch() {
    close(inotify_);
    close(stop_);
}

void LogWatch::Follow(const WatchPlan& plan) {
    for (const std::string& directory : plan.directories)
        inotify_add_watch(inotify_, directory.c_str(),
                          kEvents);  // a folder that is gone is no change
    names_.clear();
    for (const std::string& name : plan.names) names_.push_back(UpperCase850(name));
}

bool LogWatch::Drain() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool change = false;
    for (;;) {
        const ssize_t got = read(inotify_, buffer, sizeof buffer);
        if (got <= 0) return change;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_Q_OVERFLOW | IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF)) {
                change = true;
                continue;
            }
            if (event->len == 0) continue;
            const std::string name = UpperCase850(event->name);
            if (std::find(names_.begin(), names_.end(), name) != names_.end()) change = true;
        }
    }
}

LogWatch::Wake LogWatch::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[] = {{.fd = inotify_, .events = POLLIN, .revents = 0},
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
