// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/live_feed.h"

namespace qx::fd {

void LiveFeed::Publish(std::string board, std::string score) {
    {
        std::lock_guard lock(mutex_);
        latest_ = std::make_shared<const Figures>(Figures{
            .version = latest_->version + 1, .board = std::move(board), .score = std::move(score)});
    }
    changed_.notify_all();
}

std::shared_ptr<const Figures> LiveFeed::Latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

std::shared_ptr<const Figures> LiveFeed::WaitNewer(std::uint64_t seen,
                                                   std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return closed_ || latest_->version > seen; });
    if (closed_ || latest_->version <= seen) return nullptr;
    return latest_;
}

void LiveFeed::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool LiveFeed::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace qx::fd
