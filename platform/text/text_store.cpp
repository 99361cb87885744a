// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qx {

std::uint32_t TextStore::MapBlock(const char* data, std::size_t size) {
    const std::size_t slots = std::max<std::size_t>(1, (size + kSlotMask) >> kSlotBits);
    if (slots > (std::size_t{1} << (32 - kSlotBits)) - slots_.size())
        throw std::length_error("the texts of a list exceed 4 GiB");
    const auto offset = static_cast<std::uint32_t>(slots_.size() << kSlotBits);
    for (std::size_t i = 0; i < slots; ++i) slots_.push_back(data + (i << kSlotBits));
    return offset;
}

TextRef TextStore::Add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > left_) {
        const std::size_t size = std::max<std::size_t>(kSlotSize, text.size());
        auto block = std::make_unique<std::string>(size, '\0');
        next_ = MapBlock(block->data(), size);
        fill_ = block->data();
        left_ = size;
        blocks_.push_back(std::move(block));
    }
    std::memcpy(fill_, text.data(), text.size());
    const TextRef ref{next_, static_cast<std::uint32_t>(text.size())};
    fill_ += text.size();
    left_ -= text.size();
    next_ += static_cast<std::uint32_t>(text.size());
    return ref;
}

std::uint32_t TextStore::Adopt(std::string bytes) {
    if (bytes.empty()) return 0;
    auto block = std::make_unique<std::string>(std::move(bytes));
    const std::uint32_t offset = MapBlock(block->data(), block->size());
    blocks_.push_back(std::move(block));
    return offset;
}

}  // namespace qx
