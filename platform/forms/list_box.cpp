// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/list_box.h"

#include <algorithm>

#include "platform/forms/runtime_error.h"
#include "platform/text/collate.h"
#include "platform/text/cp850.h"

namespace qx {

ListBox::ListBox(Window& owner, const ControlDef& def) : Control(owner, def), sorted_(def.sorted) {}

void ListBox::ThrowInvalidIndex() { throw InvalidPropertyArrayIndex(); }

std::string_view ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) throw InvalidPropertyArrayIndex();
    return store_.View(items_[index].ref);
}

std::vector<std::string> ListBox::Items() const {
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) texts.emplace_back(store_.View(items_[i].ref));
    return texts;
}

ListItem ListBox::Keep(std::string_view text) {
    const TextRef ref = store_.Add(text);
    return {CollationPrefix(store_.View(ref)), ref};
}

void ListBox::AddItem(std::string_view text) {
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
    if (selected_ >= static_cast<int>(index)) ++selected_;
}

void ListBox::AddItems(const std::vector<std::string>& texts) {
    std::vector<ListItem> added;
    added.reserve(ItemSequence::Capacity(texts.size()));
    for (const std::string& text : texts) added.push_back(Keep(text));
    AddSorted(std::move(added));
}

void ListBox::AddItems(std::string&& bytes, const std::vector<std::string_view>& texts) {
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
    AddSorted(std::move(added));
}

void ListBox::AddSorted(std::vector<ListItem> added) {
    if (!sorted_) {
        for (const ListItem& item : added) items_.Insert(items_.size(), item);
        return;
    }
    // Adding one by one puts each new item before its equals, so among equal
    // items the later added stands first: reverse, then sort stably. New items
    // also go before equal ones already in the list, which std::merge gives by
    // taking from its first range on ties.
    std::reverse(added.begin(), added.end());
    SortByCollation(added, store_);
    const auto before = [&](const ListItem& a, const ListItem& b) {
        return ItemBefore(a, b, store_);
    };
    // The selected item moves down by the new items that go before it, its
    // equals included.
    const int oldSelected = selected_;
    const auto ahead = oldSelected < 0 ? 0
                                       : std::upper_bound(added.begin(), added.end(),
                                                          items_[oldSelected], before) -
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
    if (oldSelected >= 0) selected_ = oldSelected + static_cast<int>(ahead);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw IllegalFunctionCall();
    items_.Erase(static_cast<std::size_t>(index));
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    if (top_ > 0 && top_ > ListCount() - Height()) top_ = std::max(0, ListCount() - Height());
}

void ListBox::Draw(Screen& screen, int row, int col) const {
    screen.Fill(row, col, Height(), Width(), ' ', Colours());
    const int textWidth = HasScrollBar() ? Width() - 1 : Width();
    const bool focused = HasFocus();
    for (int r = 0; r < Height() && top_ + r < ListCount(); ++r) {
        const int i = top_ + r;
        std::uint8_t attr = Colours();
        if (i == selected_) attr = focused ? Attr(1, 15) : Attr(0, 3);
        screen.Fill(row + r, col, 1, textWidth, ' ', attr);
        screen.PutText(row + r, col, store_.View(items_[i].ref).substr(0, textWidth), attr);
    }
    if (HasScrollBar()) {
        const int bar = col + Width() - 1;
        screen.Fill(row, bar, Height(), 1, box::kLightShade, Colours());
        const int span = std::max(1, ListCount() - Height());
        const int thumb =
            Height() <= 1 ? 0
                          : static_cast<int>(static_cast<long long>(top_) * (Height() - 1) / span);
        screen.Put(row + thumb, bar, box::kFullBlock, Colours());
    }
}

void ListBox::ProcessCode(std::int16_t code) {
    if (code == 32 && selected_ < 0 && ListCount() > 0) SetListIndex(0);
}

void ListBox::HandleKey(const Event& e) {
    const int count = ListCount();
    if (count == 0) return;
    const int page = std::max(1, Height() - 1);
    int to = selected_;
    switch (e.key) {
        case Key::Up: to = selected_ < 0 ? 0 : std::max(0, selected_ - 1); break;
        case Key::Down: to = selected_ < 0 ? 0 : std::min(count - 1, selected_ + 1); break;
        case Key::PageUp: to = std::max(0, (selected_ < 0 ? 0 : selected_) - page); break;
        case Key::PageDown: to = std::min(count - 1, (selected_ < 0 ? 0 : selected_) + page); break;
        case Key::Home: to = 0; break;
        case Key::End: to = count - 1; break;
        default: return;
    }
    SetListIndex(to);
}

void ListBox::HandleClick(int row, int col) {
    if (HasScrollBar() && col == Width() - 1) {
        // The scroll bar: upper half pages up, lower half pages down.
        const int page = std::max(1, Height() - 1);
        top_ = row < Height() / 2 ? std::max(0, top_ - page)
                                  : std::min(ListCount() - Height(), top_ + page);
        return;
    }
    const int index = top_ + row;
    if (index < ListCount()) SetListIndex(index);
}

}  // namespace qx
