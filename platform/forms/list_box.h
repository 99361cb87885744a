// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list box, sorted or not. A sorted list inserts each new item before the
// first item that is greater than or equal to it in the collating order, so
// it is always in ascending order and the later of two equal items stands
// first. The selection moves without drawing: the toolkit draws once the
// events are handled, however often a procedure moved it.
//
// The items come from an item source. At first that is the list's own list of
// texts (TextList), which AddItem, AddItems and RemoveItem edit; ShowItems puts
// a source from outside in its place (the contact list shows the contact
// store), which is then edited only where it lives and tells the list box of
// each change. Either way the list box keeps only its top row and selection.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/item_source.h"
#include "platform/text/text_list.h"

namespace qx {

class ListBox final : public Control, private ListWatcher {
public:
    ListBox(Window& owner, const ControlDef& def);
    ~ListBox() override;

    bool Sorted() const { return sorted_; }
    int ListCount() const { return source_->Count(); }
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
        return selected_ < 0 ? std::string_view() : source_->Item(selected_);
    }
    std::string_view List(int index) const;  // error 381 outside 0..count-1
    // A copy of every item's text, in list order.
    std::vector<std::string> Items() const;
    // What the list shows.
    const ItemSource& Source() const { return *source_; }
    // Shows `source` from now on, in place of the list's own items, which are
    // dropped; nothing is selected.
    void ShowItems(std::unique_ptr<ItemSource> source);

    // The list's own items only: a list showing another source is edited
    // where its items live (std::logic_error otherwise).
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
    bool UsesKey(Key key) const override;
    void HandleClick(int row, int col) override;

private:
    [[noreturn]] static void ThrowInvalidIndex();
    void ScrollToSelection() {
        if (selected_ < 0) return;
        if (selected_ < top_) top_ = selected_;
        if (selected_ >= top_ + Height()) top_ = selected_ - Height() + 1;
    }
    bool HasScrollBar() const { return ListCount() > Height(); }
    TextList& Own();
    void ItemInserted(int index) override;
    void ItemRemoved(int index) override;
    void ItemsReplaced() override;

    bool sorted_;
    std::unique_ptr<ItemSource> source_;
    TextList* own_;  // the list's own texts while it shows them, else null
    int selected_ = -1;
    int top_ = 0;
};

}  // namespace qx
