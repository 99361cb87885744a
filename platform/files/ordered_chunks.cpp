// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ordered_chunks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qx {
namespace {

constexpr std::size_t kSlotsPerWorker = 2;

void BuildOnThisThread(std::size_t chunks, const ChunkBuilder& build, const ChunkTaker& take) {
    std::string bytes;
    for (std::size_t k = 0; k < chunks; ++k) {
        bytes.clear();
        build(k, bytes);
        if (!take(bytes)) return;
    }
}

// Chunk k is built into slot k % slots, once chunk k - slots has been taken.
class ChunkRing {
public:
    ChunkRing(std::size_t chunks, std::size_t slots, const ChunkBuilder& build)
        : chunks_(chunks), slots_(slots), build_(build) {}

    void Work() {
        std::unique_lock lock(mutex_);
        while (!stop_ && next_ < chunks_) {
            const std::size_t k = next_++;
            changed_.wait(lock, [&] { return stop_ || k < taken_ + slots_.size(); });
            if (stop_) return;
            Slot& slot = slots_[k % slots_.size()];
            lock.unlock();
            try {
                slot.bytes.clear();
                build_(k, slot.bytes);
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                Stop(lock);
                return;
            }
            lock.lock();
            slot.ready = true;
            changed_.notify_all();
        }
    }

    // The caller's side: each chunk in order, until `take` declines or a builder fails.
    void TakeAll(const ChunkTaker& take) {
        for (std::size_t k = 0; k < chunks_; ++k) {
            Slot& slot = slots_[k % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || slot.ready; });
                if (!slot.ready) break;
            }
            const bool more = take(slot.bytes);
            std::unique_lock lock(mutex_);
            slot.ready = false;
            ++taken_;
            changed_.notify_all();
            if (!more) break;
        }
    }

    void Stop() {
        std::unique_lock lock(mutex_);
        Stop(lock);
    }

    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    struct Slot {
        std::string bytes;
        bool ready = false;
    };

    void Stop(std::unique_lock<std::mutex>&) {
        stop_ = true;
        changed_.notify_all();
    }

    const std::size_t chunks_;
    std::vector<Slot> slots_;
    const ChunkBuilder& build_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;   // the next chunk a worker claims
    std::size_t taken_ = 0;  // chunks the caller has taken
    bool stop_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void BuildChunksInOrder(std::size_t chunks, const ChunkBuilder& build, const ChunkTaker& take,
                        std::size_t maxWorkers) {
    const std::size_t workers =
        std::min({static_cast<std::size_t>(std::thread::hardware_concurrency()), maxWorkers,
                  chunks > 1 ? chunks : 0});
    if (workers == 0) return BuildOnThisThread(chunks, build, take);
    ChunkRing ring(chunks, workers * kSlotsPerWorker, build);
    std::vector<std::jthread> threads;
    {
        // Declared after the threads: the ring is stopped before they are joined.
        struct StopOnExit {
            ChunkRing& ring;
            ~StopOnExit() { ring.Stop(); }
        } stopOnExit{ring};
        for (std::size_t i = 0; i < workers; ++i) {
            try {
                threads.emplace_back([&ring] { ring.Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (threads.empty()) return BuildOnThisThread(chunks, build, take);
        ring.TakeAll(take);
    }
    for (std::jthread& thread : threads) thread.join();
    ring.RethrowFailure();
}

}  // namespace qx
