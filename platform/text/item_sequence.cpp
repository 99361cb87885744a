// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/item_sequence.h"

#include <algorithm>

namespace qx {

void ItemSequence::AddBlock() {
    auto own = std::make_unique_for_overwrite<ListItem[]>(kBlockSize);
    ListItem* items = own.get();
    blocks_.push_back({items, 0, std::move(own)});
}

void ItemSequence::Insert(std::size_t index, const ListItem& item) {
    if (size_ == blocks_.size() * kBlockSize) AddBlock();
    const std::size_t target = index >> kBits;
    // Each block after the target takes the last item of the one before it
    // at its front; the target block then has room at its end.
    for (std::size_t b = blocks_.size() - 1; b > target; --b) {
        Block& block = blocks_[b];
        block.head = (block.head - 1) & kMask;
        block.items[block.head] = blocks_[b - 1].At(kBlockSize - 1);
    }
    Block& block = blocks_[target];
    const std::size_t count =
        target + 1 < blocks_.size() ? kBlockSize - 1 : size_ - target * kBlockSize;
    for (std::size_t i = count; i > (index & kMask); --i) block.At(i) = block.At(i - 1);
    block.At(index & kMask) = item;
    ++size_;
}

void ItemSequence::Erase(std::size_t index) {
    const std::size_t target = index >> kBits;
    Block& block = blocks_[target];
    const std::size_t count =
        target + 1 < blocks_.size() ? kBlockSize : size_ - target * kBlockSize;
    for (std::size_t i = index & kMask; i + 1 < count; ++i) block.At(i) = block.At(i + 1);
    // Each block after the target gives its first item to the end of the one
    // before it.
    for (std::size_t b = target + 1; b < blocks_.size(); ++b) {
        Block& next = blocks_[b];
        blocks_[b - 1].At(kBlockSize - 1) = next.items[next.head];
        next.head = (next.head + 1) & kMask;
    }
    --size_;
    if (size_ <= (blocks_.size() - 1) * kBlockSize) blocks_.pop_back();
}

void ItemSequence::Assign(std::vector<ListItem>&& items) {
    blocks_.clear();
    size_ = items.size();
    items.resize(Capacity(size_));
    whole_ = std::move(items);
    blocks_.reserve(whole_.size() >> kBits);
    for (std::size_t from = 0; from < whole_.size(); from += kBlockSize)
        blocks_.push_back({whole_.data() + from, 0, nullptr});
}

std::vector<ListItem> ItemSequence::Flat() const {
    std::vector<ListItem> items;
    items.reserve(size_);
    for (std::size_t i = 0; i < size_; ++i) items.push_back((*this)[i]);
    return items;
}

}  // namespace qx
