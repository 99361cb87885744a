// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list box, sorted or not. A sorted list inserts each new item before the
// first item that is greater than or equal to it in the collating order, so
// it is always in ascending order and the later of two equal items stands
// first. The selection moves without drawing: the toolkit draws once the
// events are handled, however often a procedure moved it.
//
// The texts live in the list's own store, many to a block; an item costs 16
// bytes besides its text. The texts given to AddItems with their block of
// bytes are not copied at all. Adding or removing one item moves at most a
// few thousand others, however long the list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/collation_sort.h"
#include "platform/forms/control.h"
#include "platform/forms/item_sequence.h"
#include "platform/forms/text_store.h"

namespace qx {

class ListBox final : public Control {
public:
    ListBox(Window& owner, const ControlDef& def);

    bool Sorted() const { return sorted_; }
    int ListCount() const { return static_cast<int>(items_.size()); }
    // -1 when nothing is selected.
    int ListIndex() const { return selected_; }
    // -1 clears the selection; anything outside -1..count-1 is error 381.
    void SetListIndex(int index) {
        if (index < -1 || index >= ListCount()) ThrowInvalidIndex();
        selected_ = index;
        ScrollToSelection();
    }
    // The selected item's text, or the empty text; valid while the list lives.
    std::string_view Text() const {
        return selected_ < 0 ? std::string_view() : store_.View(items_[selected_].ref);
    }
    std::string_view List(int index) const;  // error 381 outside 0..count-1
    // The CollationPrefix of the item at `index`, which must exist.
    std::uint64_t PrefixKey(int index) const { return items_[index].key; }
    // A copy of every item's text, in list order.
    std::vector<std::string> Items() const;

    void AddItem(std::string_view item);
    // Adds many items at once with the same result as adding them one by one
    // in this order, in O(n log n).
    void AddItems(const std::vector<std::string>& items);
    // The same for texts that lie in `bytes` (any that do not are copied):
    // the list keeps `bytes` as the store of those texts.
    void AddItems(std::string&& bytes, const std::vector<std::string_view>& items);
    // An index that does not exist is error 5.
    void RemoveItem(int index);

    int TopIndex() const { return top_; }

    void Draw(Screen& screen, int row, int col) const override;
    void ProcessCode(std::int16_t code) override;
    void HandleKey(const Event& e) override;
    void HandleClick(int row, int col) override;

private:
    [[noreturn]] static void ThrowInvalidIndex();
    void ScrollToSelection() {
        if (selected_ < 0) return;
        if (selected_ < top_) top_ = selected_;
        if (selected_ >= top_ + Height()) top_ = selected_ - Height() + 1;
    }
    bool HasScrollBar() const { return ListCount() > Height(); }
    ListItem Keep(std::string_view text);
    void AddSorted(std::vector<ListItem> added);

    bool sorted_;
    TextStore store_;
    ItemSequence items_;
    int selected_ = -1;
    int top_ = 0;
};

}  // namespace qx
