// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting list items by the collating order without comparing their texts
// from the first byte again and again. Each item carries the CollationPrefix
// of its text; items are ordered by it, runs of equal prefixes by the next 8
// bytes of their texts, and so on, so a text is read once for every 8 bytes
// it ties on. Stable: items whose texts collate equal keep their order.
#include <cstdint>
#include <span>

#include "platform/text/text_store.h"

namespace qx {

struct ListItem {
    std::uint64_t key;  // CollationPrefix of the text
    TextRef ref;
};

// True when `a` sorts before `b`.
bool ItemBefore(const ListItem& a, const ListItem& b, const TextStore& store);

void SortByCollation(std::span<ListItem> items, const TextStore& store);

}  // namespace qx
