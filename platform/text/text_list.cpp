// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_list.h"

#include <algorithm>
#include <iterator>

#include "platform/text/collate.h"

namespace qx {

std::vector<std::string> TextList::Copy() const {
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) texts.emplace_back(store_.View(items_[i].ref));
    return texts;
}

ListItem TextList::Keep(std::string_view text) {
    const TextRef ref = store_.Add(text);
    return {CollationPrefix(store_.View(ref)), ref};
}

int TextList::Insert(std::string_view text) {
    const ListItem item = Keep(text);
    std::size_t index = items_.size();
    if (sorted_) {
        // The first item that is not before the new one.
        std::size_t low = 0;
        while (low < index) {
            const std::size_t middle = low + (index - low) / 2;
            if (ItemBefore(items_[middle], item, store_))
                low = middle + 1;
            else
                index = middle;
        }
    }
    items_.Insert(index, item);
    return static_cast<int>(index);
}

int TextList::InsertMany(const std::vector<std::string>& texts, int follow) {
    std::vector<ListItem> added;
    added.reserve(ItemSequence::Capacity(texts.size()));
    for (const std::string& text : texts) added.push_back(Keep(text));
    return InsertSorted(std::move(added), follow);
}

int TextList::InsertMany(std::string&& bytes, const std::vector<std::string_view>& texts,
                         int follow) {
    // Where the texts lie is worked out from the addresses before the block
    // moves into the store; afterwards they are read from the store only.
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::size_t size = bytes.size();
    const std::uint32_t base = store_.Adopt(std::move(bytes));
    std::vector<ListItem> added;
    added.reserve(ItemSequence::Capacity(texts.size()));
    for (std::string_view text : texts) {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        if (text.empty() || at < begin || at - begin > size || text.size() > size - (at - begin)) {
            added.push_back(Keep(text));
            continue;
        }
        const TextRef ref{base + static_cast<std::uint32_t>(at - begin),
                          static_cast<std::uint32_t>(text.size())};
        added.push_back({CollationPrefix(store_.View(ref)), ref});
    }
    return InsertSorted(std::move(added), follow);
}

int TextList::InsertSorted(std::vector<ListItem> added, int follow) {
    if (!sorted_) {
        for (const ListItem& item : added) items_.Insert(items_.size(), item);
        return follow;
    }
    // Inserting one by one puts each new text before its equals, so among equal
    // texts the later inserted stands first: reverse, then sort stably. New
    // texts also go before equal ones already in the list, which std::merge
    // gives by taking from its first range on ties.
    std::reverse(added.begin(), added.end());
    SortByCollation(added, store_);
    const auto before = [&](const ListItem& a, const ListItem& b) {
        return ItemBefore(a, b, store_);
    };
    // The followed text moves down by the new texts that go before it, its
    // equals included.
    const auto ahead =
        follow < 0 ? 0
                   : std::upper_bound(added.begin(), added.end(), items_[Slot(follow)], before) -
                         added.begin();
    if (items_.empty()) {
        items_.Assign(std::move(added));
    } else {
        const std::vector<ListItem> present = items_.Flat();
        std::vector<ListItem> merged;
        merged.reserve(ItemSequence::Capacity(added.size() + present.size()));
        std::merge(added.begin(), added.end(), present.begin(), present.end(),
                   std::back_inserter(merged), before);
        items_.Assign(std::move(merged));
    }
    return follow < 0 ? follow : follow + static_cast<int>(ahead);
}

}  // namespace qx
