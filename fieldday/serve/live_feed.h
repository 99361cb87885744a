// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The latest figures, shared between the thread that reads the logs and the
// HTTP threads: each publication gets a higher version, and a waiting reader
// wakes for it. A reader only ever gets the latest version, so a slow client
// skips figures instead of queueing them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qx::fd {

struct Figures {
    std::uint64_t version = 0;
    std::string board;  // BoardJson
    std::string score;  // ScoreJson, as `score --json` prints it
};

class LiveFeed {
public:
    void Publish(std::string board, std::string score);
    std::shared_ptr<const Figures> Latest() const;
    // The figures once their version is above `seen`; nothing when `timeout`
    // passes first or the feed is closed.
    std::shared_ptr<const Figures> WaitNewer(std::uint64_t seen,
                                             std::chrono::milliseconds timeout) const;
    void Close();
    bool Closed() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::shared_ptr<const Figures> latest_ = std::make_shared<const Figures>();
    bool closed_ = false;
};

}  // namespace qx::fd
