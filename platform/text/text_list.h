// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts in a list's order, sorted or not: the storage behind a list box's own
// items and behind the contact store. A sorted list inserts each new text
// before the first text that is greater than or equal to it in the collating
// order (letter case does not count), so it is always in ascending order and
// the later of two equal texts stands first.
//
// The texts live in a TextStore, many to a block; an item costs 16 bytes
// besides its text. The texts given to Insert with their block of bytes are not
// copied at all. Inserting or erasing one text moves at most a few thousand
// others, however long the list. Indexes are int, as a list box counts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/collation_sort.h"
#include "platform/text/item_sequence.h"
#include "platform/text/text_store.h"

namespace qx {

class TextList {
public:
    explicit TextList(bool sorted) : sorted_(sorted) {}

    bool Sorted() const { return sorted_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The text at `index` (0..Count()-1); valid while the list lives.
    std::string_view At(int index) const { return store_.View(items_[Slot(index)].ref); }
    // The CollationPrefix of the text at `index`.
    std::uint64_t PrefixKey(int index) const { return items_[Slot(index)].key; }
    // A copy of every text, in list order.
    std::vector<std::string> Copy() const;

    // Inserts one text (at the end of an unsorted list) and returns its index.
    int Insert(std::string_view text);
    // Inserts many with the same result as inserting them one by one in this
    // order, in O(n log n). `follow` is an index into the list as it was (or
    // -1); the answer is where that text stands afterwards (or -1).
    int InsertMany(const std::vector<std::string>& texts, int follow = -1);
    // The same for texts that lie in `bytes` (any that do not are copied): the
    // list keeps `bytes` as the store of those texts.
    int InsertMany(std::string&& bytes, const std::vector<std::string_view>& texts,
                   int follow = -1);
    // Takes the text at `index` (0..Count()-1) out.
    void Erase(int index) { items_.Erase(Slot(index)); }

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
    ListItem Keep(std::string_view text);
    int InsertSorted(std::vector<ListItem> added, int follow);

    bool sorted_;
    TextStore store_;
    ItemSequence items_;
};

}  // namespace qx
