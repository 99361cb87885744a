// SPDX-License-Identifier: GPL-3.0-or-later
// The work cut into parts on the part threads, and the sort on them: every
// part taken once, failures and nested work, and the merged runs in the
// order std::sort gives; the room the threads fill, given back in parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "fieldday/fresh_memory.h"
#include "fieldday/parallel_parts.h"
#include "fieldday/parallel_sort.h"

namespace qx::fd {
namespace {

std::vector<std::uint32_t> Scrambled(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint32_t> values(count);
    std::uint32_t x = seed;
    for (std::uint32_t& value : values) value = x = x * 1664525u + 1013904223u;
    return values;
}

TEST(PartThreads, EveryPartIsTakenOnce) {
    for (std::size_t parts : {0u, 1u, 2u, 15u, 1000u}) {
        std::vector<std::atomic<int>> taken(parts);
        ForEachPart(parts, [&](std::size_t part) { ++taken[part]; });
        for (std::size_t part = 0; part < parts; ++part)
            EXPECT_EQ(taken[part].load(), 1) << parts << " parts, part " << part;
    }
}

TEST(PartThreads, AFailureIsRethrownAndTheThreadsServeTheNextWork) {
    std::atomic<int> taken{0};
    EXPECT_THROW(ForEachPart(64,
                             [&](std::size_t part) {
                                 ++taken;
                                 if (part == 17) throw std::runtime_error("part 17");
                             }),
                 std::runtime_error);
    EXPECT_EQ(taken.load(), 64);  // the other parts were still done
    taken = 0;
    ForEachPart(64, [&](std::size_t) { ++taken; });
    EXPECT_EQ(taken.load(), 64);
}

TEST(PartThreads, NestedWorkAndASecondCallerAtOnceBothFinish) {
    std::atomic<int> inner{0};
    ForEachPart(8, [&](std::size_t) { ForEachPart(8, [&](std::size_t) { ++inner; }); });
    EXPECT_EQ(inner.load(), 64);

    std::atomic<int> first{0};
    std::atomic<int> second{0};
    std::thread other([&] {
        for (int round = 0; round < 50; ++round) ForEachPart(32, [&](std::size_t) { ++second; });
    });
    for (int round = 0; round < 50; ++round) ForEachPart(32, [&](std::size_t) { ++first; });
    other.join();
    EXPECT_EQ(first.load(), 50 * 32);
    EXPECT_EQ(second.load(), 50 * 32);
}

TEST(ParallelSort, MergedRunsAreInTheOrderOfOneSort) {
    // Each run: its length and the first of the 1,000 values it is drawn
    // from; runs drawn from ranges one above the other follow each other.
    struct Run {
        std::size_t length;
        std::uint32_t from;
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"one run", {{5000, 0}}},
        {"runs following each other", {{3000, 0}, {4000, 1000}, {5000, 2000}}},
        {"two runs to merge", {{3000, 0}, {4000, 0}}},
        {"an odd number of runs", {{100, 0}, {2000, 500}, {30, 0}, {4000, 200}, {7, 900}}},
        {"empty runs first, between and last",
         {{0, 0}, {500, 0}, {0, 0}, {0, 0}, {800, 0}, {0, 0}}},
        {"nothing", {{0, 0}, {0, 0}}},
        {"runs following each other, then one to merge",
         {{1000, 0}, {1000, 1000}, {1000, 2000}, {500, 1500}}},
    };
    for (const Case& test : cases) {
        std::vector<std::uint32_t> items;
        std::vector<std::size_t> runs{0};
        for (const Run& run : test.runs) {
            std::vector<std::uint32_t> values = Scrambled(run.length, run.from + 1);
            for (std::uint32_t& value : values) value = run.from + value % 1000;
            std::sort(values.begin(), values.end());
            items.insert(items.end(), values.begin(), values.end());
            runs.push_back(items.size());
        }
        std::vector<std::uint32_t> expected = items;
        std::sort(expected.begin(), expected.end());
        std::vector<std::uint32_t> scratch;
        MergeSortedRuns(items, runs, scratch);
        EXPECT_EQ(items, expected) << test.what;
    }
}

TEST(ParallelSort, SortsAsStdSort) {
    for (std::size_t count : {0u, 1u, 100u, 8191u, 100000u}) {
        std::vector<std::uint32_t> items = Scrambled(count, 11);
        std::vector<std::uint32_t> expected = items;
        std::sort(expected.begin(), expected.end());
        std::vector<std::uint32_t> scratch;
        ParallelSort(items, scratch);
        EXPECT_EQ(items, expected) << count;
    }
}

// Slots made from many threads read back as made; giving back some leaves
// every other slot as it was, those sharing a page with them included.
TEST(ReleasableRoom, GivingBackSlotsLeavesTheOthersWhole) {
    struct Slot {
        std::uint32_t value;
        char filler[20];  // 24 bytes: slots straddle the pages
    };
    constexpr std::size_t kCount = 10000;
    ReleasableRoom<Slot> room(kCount);
    ForEachPart(10, [&](std::size_t part) {
        for (std::size_t i = part * kCount / 10; i < (part + 1) * kCount / 10; ++i)
            room.Make(i, {.value = static_cast<std::uint32_t>(i * 7 + 1), .filler = {}});
    });
    room.GiveBack(1000, 5000);
    room.GiveBack(5001, 5002);  // within a page: nothing goes
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i >= 1000 && i < 5000) continue;
        ASSERT_EQ(room[i].value, i * 7 + 1) << i;
    }
    const ReleasableRoom<Slot> none(0);
}

}  // namespace
}  // namespace qx::fd
