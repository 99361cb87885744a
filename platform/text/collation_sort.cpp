// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/collation_sort.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/text/collate.h"
#include "platform/text/text.h"

namespace qx {
namespace {

constexpr std::ptrdiff_t kInsertionSortUpTo = 24;

constexpr std::ptrdiff_t kRadixSortFrom = 2048;

// Stable, by `less`; short runs, which are most of them, by insertion.
template <typename Less>
void StableSort(ListItem* first, ListItem* last, Less less) {
    if (last - first > kInsertionSortUpTo) {
        std::stable_sort(first, last, less);
        return;
    }
    for (ListItem* i = first + 1; i < last; ++i) {
        const ListItem item = *i;
        ListItem* j = i;
        for (; j > first && less(item, j[-1]); --j) *j = j[-1];
        *j = item;
    }
}

// Stable, by key: a least-significant-byte-first radix sort, which passes
// over the items once per key byte that is not the same in all of them.
void RadixSortByKey(ListItem* first, ListItem* last, std::vector<ListItem>& spare) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    std::vector<std::array<std::size_t, 256>> counts(8);
    for (const ListItem* i = first; i < last; ++i)
        for (int b = 0; b < 8; ++b) ++counts[b][(i->key >> (8 * b)) & 0xFF];
    spare.resize(n);
    ListItem* from = first;
    ListItem* to = spare.data();
    for (int b = 0; b < 8; ++b) {
        std::array<std::size_t, 256>& count = counts[b];
        if (count[(first->key >> (8 * b)) & 0xFF] == n) continue;
        std::size_t at = 0;
        for (std::size_t& c : count) at += std::exchange(c, at);
        for (const ListItem* i = from; i < from + n; ++i)
            to[count[(i->key >> (8 * b)) & 0xFF]++] = *i;
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
}

// A run of items whose texts collate equal over their first `depth` bytes,
// to be ordered by what follows; or, with `restore`, a run whose keys go back
// to `key` once everything inside it is ordered.
struct Run {
    ListItem* first;
    ListItem* last;
};

struct Task {
    ListItem* first;
    ListItem* last;
    std::size_t depth;
    bool restore;
    std::uint64_t key;
};

}  // namespace

bool ItemBefore(const ListItem& a, const ListItem& b, const TextStore& store) {
    if (a.key != b.key) return a.key < b.key;
    return CollateAfterPrefix(store.View(a.ref), store.View(b.ref)) < 0;
}

void SortByCollation(std::span<ListItem> items, const TextStore& store) {
    const auto byKey = [](const ListItem& a, const ListItem& b) { return a.key < b.key; };
    std::vector<ListItem> spare;
    std::vector<Run> deeper;
    std::vector<Task> tasks{{items.data(), items.data() + items.size(), 0, false, 0}};
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        if (task.restore) {
            for (ListItem* i = task.first; i < task.last; ++i) i->key = task.key;
            continue;
        }
        // The keys hold the 8 bytes from `depth` on.
        if (task.last - task.first >= kRadixSortFrom)
            RadixSortByKey(task.first, task.last, spare);
        else
            StableSort(task.first, task.last, byKey);
        const std::size_t next = task.depth + 8;
        // The runs that tie on these 8 bytes, to be ordered by the next 8.
        deeper.clear();
        for (ListItem* run = task.first; run < task.last;) {
            const std::uint64_t key = run->key;
            ListItem* end = run + 1;
            while (end < task.last && end->key == key) ++end;
            if (end - run > 1) {
                // Texts that end within these 8 bytes are equal to the others
                // as far as they go, so they come first, the shorter first.
                const auto ends = [&](const ListItem& i) { return i.ref.size <= next; };
                ListItem* longer = run;
                if (std::any_of(run, end, ends)) {
                    const auto rank = [&](const ListItem& i) {
                        return ends(i) ? i.ref.size : UINT32_MAX;
                    };
                    StableSort(run, end, [&](const ListItem& a, const ListItem& b) {
                        return rank(a) < rank(b);
                    });
                    longer = std::partition_point(run, end, ends);
                }
                if (end - longer > 1) deeper.push_back({longer, end});
            }
            run = end;
        }
        // They are ordered in one walk over all of them, with the texts a few
        // items ahead fetched meanwhile, as they lie anywhere in memory: a
        // short run by comparing what follows, a long one by its next 8 bytes.
        std::size_t aheadRun = 0;
        ListItem* ahead = deeper.empty() ? nullptr : deeper.front().first;
        const auto fetchAhead = [&] {
            while (aheadRun < deeper.size() && ahead == deeper[aheadRun].last)
                if (++aheadRun < deeper.size()) ahead = deeper[aheadRun].first;
            if (aheadRun == deeper.size()) return;
            PrefetchText(store.View(ahead->ref).substr(next));
            ++ahead;
        };
        for (std::size_t k = 0; k < kPrefetchAhead; ++k) fetchAhead();
        for (const Run& run : deeper) {
            if (run.last - run.first <= kInsertionSortUpTo) {
                for (ListItem* i = run.first; i < run.last; ++i) fetchAhead();
                StableSort(run.first, run.last, [&](const ListItem& a, const ListItem& b) {
                    return Collate(store.View(a.ref).substr(next), store.View(b.ref).substr(next)) <
                           0;
                });
                continue;
            }
            const std::uint64_t key = run.first->key;
            for (ListItem* i = run.first; i < run.last; ++i) {
                fetchAhead();
                i->key = CollationPrefix(store.View(i->ref).substr(next));
            }
            tasks.push_back({run.first, run.last, 0, true, key});
            tasks.push_back({run.first, run.last, next, false, 0});
        }
    }
}

}  // namespace qx
