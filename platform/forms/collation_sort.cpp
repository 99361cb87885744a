#include "platform/forms/collation_sort.h"

#include <algorithm>
#include <vector>

#include "platform/text/collate.h"

namespace qx {
namespace {

constexpr std::ptrdiff_t kInsertionSortUpTo = 24;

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

// A run of items whose texts collate equal over their first `depth` bytes,
// to be ordered by what follows; or, with `restore`, a run whose keys go back
// to `key` once everything inside it is ordered.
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
    std::vector<Task> tasks{{items.data(), items.data() + items.size(), 0, false, 0}};
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        if (task.restore) {
            for (ListItem* i = task.first; i < task.last; ++i) i->key = task.key;
            continue;
        }
        // The keys hold the 8 bytes from `depth` on.
        StableSort(task.first, task.last, byKey);
        const std::size_t next = task.depth + 8;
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
                if (end - longer > 1) {
                    for (ListItem* i = longer; i < end; ++i)
                        i->key = CollationPrefix(store.View(i->ref).substr(next));
                    tasks.push_back({longer, end, 0, true, key});
                    tasks.push_back({longer, end, next, false, 0});
                }
            }
            run = end;
        }
    }
}

}  // namespace qx
