// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the chunks of an output in worker threads while the calling
// thread takes the finished ones, strictly in order: chunk k is taken only
// after chunks 0..k-1, and at most a small ring of chunks waits built. The
// calling thread alone takes; `build` runs in the workers (or, where no
// worker can be had, on the calling thread) and must only read what does not
// change during the call. When `take` answers false or anything throws, no
// further chunk is taken; every worker has ended when the call returns, and
// an exception of `build` is thrown again on the calling thread.
#include <cstddef>
#include <functional>
#include <string>

namespace qx {

// Fills `out` (handed over empty) with chunk number `chunk`.
using ChunkBuilder = std::function<void(std::size_t chunk, std::string& out)>;
// Receives the next chunk; false stops the run.
using ChunkTaker = std::function<bool(const std::string& bytes)>;

// Gathering lines from anywhere in memory waits on memory, not on the cores:
// a few workers already keep enough reads in flight. Work that computes
// each chunk asks for more.
inline constexpr std::size_t kFewChunkWorkers = 4;

void BuildChunksInOrder(std::size_t chunks, const ChunkBuilder& build, const ChunkTaker& take,
                        std::size_t maxWorkers = kFewChunkWorkers);

}  // namespace qx
