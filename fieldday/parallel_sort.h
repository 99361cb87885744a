// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting a large array on the part threads: sorted runs merged two by two,
// each pass's merges side by side. The same order as std::sort for keys
// without ties.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fieldday/fresh_memory.h"
#include "fieldday/parallel_parts.h"

namespace qx::fd {

// Sixteen bytes that sort as two unsigned words: what the merge packs a
// contact's sort order into. An array of them is left unwritten when made
// (the threads that fill and sort it write it).
struct SortKey {
    std::uint64_t high;
    std::uint64_t low;
    bool operator<(const SortKey& other) const {
        return high < other.high || (high == other.high && low < other.low);
    }
};
using SortKeys = UnwrittenVector<SortKey>;

// Sorts `items`, made of sorted runs that start at the offsets `runs` (the
// first 0, the last the end of `items`; runs may be empty). Consecutive runs
// already in order are taken as one, so a log read in time order costs one
// look at each join. `scratch` holds as many items as `items` (its contents
// are lost): a caller that needs the memory soon again makes it once.
template <typename Items>
void MergeSortedRuns(Items& items, std::vector<std::size_t> runs, Items& scratch) {
    std::vector<std::size_t> joined{0};
    for (std::size_t r = 1; r + 1 < runs.size(); ++r) {
        const std::size_t at = runs[r];
        if (at != joined.back() && at < items.size() && items[at] < items[at - 1])
            joined.push_back(at);
    }
    joined.push_back(items.size());
    if (joined.size() <= 2) return;
    scratch.resize(items.size());
    const auto at = [](Items& in, std::size_t i) {
        return in.begin() + static_cast<std::ptrdiff_t>(i);
    };
    while (joined.size() > 2) {
        // Runs 2k and 2k+1 become run k; a last run alone is copied.
        const std::size_t merges = joined.size() / 2;
        ForEachPart(merges, [&](std::size_t m) {
            const std::size_t begin = joined[2 * m];
            const std::size_t middle = joined[2 * m + 1];
            const std::size_t end = 2 * m + 2 < joined.size() ? joined[2 * m + 2] : middle;
            std::merge(at(items, begin), at(items, middle), at(items, middle), at(items, end),
                       at(scratch, begin));
        });
        std::vector<std::size_t> next;
        for (std::size_t r = 0; r < joined.size(); r += 2) next.push_back(joined[r]);
        if (next.back() != items.size()) next.push_back(items.size());
        items.swap(scratch);
        joined = std::move(next);
    }
}

// `scratch` as for MergeSortedRuns.
template <typename Items>
void ParallelSort(Items& items, Items& scratch) {
    constexpr std::size_t kSmall = 1 << 13;  // fewer are sorted at once
    const std::size_t parts = std::min(Cores(), items.size() / kSmall + 1);
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i <= parts; ++i) runs.push_back(items.size() * i / parts);
    ForEachPart(parts, [&](std::size_t part) {
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(runs[part]),
                  items.begin() + static_cast<std::ptrdiff_t>(runs[part + 1]));
    });
    MergeSortedRuns(items, std::move(runs), scratch);
}

}  // namespace qx::fd
