// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work cut into parts that threads take one after the other, for the reading
// of long logs and the writing of long outputs.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/ordered_chunks.h"

namespace qx::fd {

// The cores this process may run on (fewer than the machine's under
// taskset or a container's CPU set), at least 1.
std::size_t Cores();

// Threads that take parts of one piece of work at a time: started at the
// first work that has more than one part, one per core beside the caller,
// and kept waiting for the next work until the process ends (starting
// threads for each piece cost more than the work of many pieces).
class PartThreads {
public:
    using Work = void (*)(const void* context, std::size_t part);

    // Runs work(context, part) for each part in [0, parts) on these threads
    // and the caller; returns the first exception a part threw, rethrown by
    // the caller. A second caller meanwhile, or a part that itself has parts,
    // runs its parts on its own thread.
    static std::exception_ptr Run(std::size_t parts, Work work, const void* context);

private:
    PartThreads();
    static PartThreads& Shared();
    void Serve();
    std::exception_ptr Take(Work work, const void* context, std::size_t parts);

    std::mutex runLock_;  // held by the caller whose work the threads take
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint64_t generation_ = 0;  // of the latest work
    Work work_ = nullptr;           // nullptr once its caller has taken the last part
    const void* context_ = nullptr;
    std::size_t parts_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t busy_ = 0;  // threads taking parts of the current work
    std::exception_ptr failure_;
};

// Runs work(part) for each part in [0, parts) on up to one thread per core
// (this one among them) and rethrows the first exception a part threw.
template <typename Work>
void ForEachPart(std::size_t parts, const Work& work) {
    const auto run = [](const void* context, std::size_t part) {
        (*static_cast<const Work*>(context))(part);
    };
    if (auto failure = PartThreads::Run(parts, run, &work)) std::rethrow_exception(failure);
}

// Gives `sink` the text of items [0, count) in item order. build(out, begin,
// end) appends the text of items [begin, end) to `out`; the parts are built
// on a thread per core while `sink` takes the finished ones, and only a few
// parts' text is held at once.
template <typename Sink, typename Build>
void WriteInParts(std::size_t count, const Sink& sink, const Build& build) {
    constexpr std::size_t kFewest = 2048;  // fewer items are not worth a thread
    constexpr std::size_t kMost = 8192;    // a part's text stays a few megabytes
    const std::size_t partSize = std::clamp(count / Cores() + 1, kFewest, kMost);
    BuildChunksInOrder((count + partSize - 1) / partSize,
                       [&](std::size_t part, std::string& out) {
                           build(out, part * partSize, std::min(count, (part + 1) * partSize));
                       },
                       [&](const std::string& text) {
                           sink(text);
                           return true;
                       },
                       Cores());
}

}  // namespace qx::fd
