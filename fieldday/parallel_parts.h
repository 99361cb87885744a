// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work cut into parts that threads take one after the other, for the reading
// of long logs and the writing of long outputs.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qx::fd {

inline std::size_t Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// Runs work(part) for each part in [0, parts) on up to one thread per core
// (this one among them) and rethrows the first exception a part threw.
template <typename Work>
void ForEachPart(std::size_t parts, const Work& work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto take = [&] {
        for (std::size_t part = next++; part < parts; part = next++) {
            try {
                work(part);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min(Cores(), parts); ++t) threads.emplace_back(take);
    take();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

// Gives `sink` the text of items [0, count) in item order. build(out, begin,
// end) appends the text of items [begin, end) to `out`; the parts are built
// on threads a round at a time, so that only a round's text is held.
template <typename Sink, typename Build>
void WriteInParts(std::size_t count, const Sink& sink, const Build& build) {
    constexpr std::size_t kFewest = 2048;  // fewer items are not worth a thread
    constexpr std::size_t kMost = 8192;    // a part's text stays a few megabytes
    const std::size_t partSize = std::clamp(count / Cores() + 1, kFewest, kMost);
    const std::size_t roundSize = partSize * Cores();
    std::vector<std::string> texts(Cores());
    for (std::size_t round = 0; round < count; round += roundSize) {
        const std::size_t end = std::min(count, round + roundSize);
        const std::size_t parts = (end - round + partSize - 1) / partSize;
        ForEachPart(parts, [&](std::size_t part) {
            texts[part].clear();
            const std::size_t begin = round + part * partSize;
            build(texts[part], begin, std::min(end, begin + partSize));
        });
        for (std::size_t part = 0; part < parts; ++part) sink(texts[part]);
    }
}

}  // namespace qx::fd
