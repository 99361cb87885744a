// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a text list's items, kept in a few large blocks instead of one
// allocation per item. A text is named by a `TextRef` of 8 bytes, its offset
// in the store and its size, and stays where it is for as long as the store
// lives: an item that leaves the list leaves its bytes behind.
//
// Offsets are split into slots of 64 KiB; each slot maps to the address of its
// first byte, so turning a reference into a view is one table look-up. A block
// begins on a slot of its own and may span several. The store holds at most
// 4 GiB; beyond that `Add` and `Adopt` throw std::length_error.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

class TextStore {
public:
    std::string_view View(TextRef ref) const {
        if (ref.size == 0) return {};
        return {slots_[ref.offset >> kSlotBits] + (ref.offset & kSlotMask), ref.size};
    }

    // Copies `text` into the store.
    TextRef Add(std::string_view text);

    // Takes `bytes` as a block of its own, without copying them, and returns
    // the offset of its first byte: the text at bytes[i, i + n) is then
    // {offset + i, n}.
    std::uint32_t Adopt(std::string bytes);

private:
    static constexpr unsigned kSlotBits = 16;
    static constexpr std::uint32_t kSlotSize = 1u << kSlotBits;
    static constexpr std::uint32_t kSlotMask = kSlotSize - 1;

    // Maps the slots of a new block of `size` bytes at `data`; returns its offset.
    std::uint32_t MapBlock(const char* data, std::size_t size);

    std::vector<const char*> slots_;
    std::vector<std::unique_ptr<std::string>> blocks_;
    // The free part of the block Add fills: `left_` bytes from offset `next_`,
    // at `fill_`.
    char* fill_ = nullptr;
    std::uint32_t next_ = 0;
    std::size_t left_ = 0;
};

}  // namespace qx
