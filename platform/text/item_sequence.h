// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of a list box in their order, in blocks of 1024 that are each a
// ring: every block but the last is full. Reading the i-th item is two
// look-ups; inserting or removing one moves the items of one block and one
// item of each block after it, instead of every item after it.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/text/collation_sort.h"

namespace qx {

class ItemSequence {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const ListItem& operator[](std::size_t index) const {
        const Block& block = blocks_[index >> kBits];
        return block.items[(block.head + (index & kMask)) & kMask];
    }

    // Puts `item` at `index` (0..size), moving the items from there on up by one.
    void Insert(std::size_t index, const ListItem& item);
    // Takes the item at `index` (0..size-1) out.
    void Erase(std::size_t index);
    // Replaces all items by `items`, in that order, taking over their
    // storage (reserved to a multiple of 1024 items, it is not copied).
    void Assign(std::vector<ListItem>&& items);
    // The storage `Assign` takes over without copying for `count` items.
    static std::size_t Capacity(std::size_t count) { return (count + kMask) & ~kMask; }
    // A copy of all items in order.
    std::vector<ListItem> Flat() const;

private:
    static constexpr unsigned kBits = 10;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBits;
    static constexpr std::size_t kMask = kBlockSize - 1;

    struct Block {
        ListItem* items;
        std::size_t head = 0;  // where the block's first item is
        // The block's own storage; none for a block in `whole_`.
        std::unique_ptr<ListItem[]> own;

        ListItem& At(std::size_t i) { return items[(head + i) & kMask]; }
    };
    void AddBlock();

    std::vector<Block> blocks_;
    // The storage taken over by Assign, where the first blocks lie.
    std::vector<ListItem> whole_;
    std::size_t size_ = 0;
};

}  // namespace qx
