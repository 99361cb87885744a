// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ordered_chunks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace qx {
namespace {

std::string Numbered(std::size_t chunk) { return std::to_string(chunk) + ","; }

void BuildNumbered(std::size_t chunk, std::string& out) {
    ASSERT_TRUE(out.empty()) << chunk;
    // Uneven work, so that the workers finish out of order.
    out = Numbered(chunk);
    if (chunk % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

std::string Expected(std::size_t chunks) {
    std::string all;
    for (std::size_t k = 0; k < chunks; ++k) all += Numbered(k);
    return all;
}

TEST(OrderedChunks, TakesEveryChunkOnceInOrder) {
    for (std::size_t chunks : {0, 1, 2, 3, 9, 1000}) {
        std::string taken;
        BuildChunksInOrder(chunks, BuildNumbered, [&](const std::string& bytes) {
            taken += bytes;
            return true;
        });
        EXPECT_EQ(taken, Expected(chunks)) << chunks << " chunks";
    }
}

TEST(OrderedChunks, StopsWhenTheTakerDeclines) {
    for (std::size_t stopAfter : {1, 2, 5, 200}) {
        std::string taken;
        std::size_t calls = 0;
        BuildChunksInOrder(500, BuildNumbered, [&](const std::string& bytes) {
            taken += bytes;
            return ++calls < stopAfter;
        });
        EXPECT_EQ(taken, Expected(stopAfter)) << "stopped after " << stopAfter;
    }
}

TEST(OrderedChunks, AFailedBuildIsThrownOnTheCallersThreadAndEndsTheTaking) {
    for (std::size_t failing : {0, 1, 6, 300}) {
        std::string taken;
        auto build = [&](std::size_t chunk, std::string& out) {
            if (chunk == failing) throw std::runtime_error("chunk " + std::to_string(chunk));
            BuildNumbered(chunk, out);
        };
        EXPECT_THROW(BuildChunksInOrder(500, build,
                                        [&](const std::string& bytes) {
                                            taken += bytes;
                                            return true;
                                        }),
                     std::runtime_error)
            << failing;
        EXPECT_EQ(Expected(500).rfind(taken, 0), 0u) << failing << ": not a prefix";
        EXPECT_LE(taken.size(), Expected(failing).size()) << failing;
    }
}

TEST(OrderedChunks, AnExceptionOfTheTakerEndsTheWorkers) {
    std::size_t calls = 0;
    EXPECT_THROW(BuildChunksInOrder(500, BuildNumbered,
                                    [&](const std::string&) -> bool {
                                        if (++calls == 3) throw std::runtime_error("take");
                                        return true;
                                    }),
                 std::runtime_error);
    EXPECT_EQ(calls, 3u);
}

}  // namespace
}  // namespace qx
