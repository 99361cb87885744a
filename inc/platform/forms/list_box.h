#pragma once
// A list box, sorted or not. A sorted list inserts each new item before the
// first item that is greater than or equal to it in the collating order, so
// it is always in ascending order and the later of two equal items stands
// first. The selection moves without drawing: the toolkit draws once the
// events are handled, however often a procedure moved it.
#include <string>
#include <vector>

#include "platform/forms/control.h"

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
    // The selected item's text, or the empty text.
    const std::string& Text() const { return selected_ < 0 ? kNoText : items_[selected_]; }
    const std::string& List(int index) const;  // error 381 outside 0..count-1
    const std::vector<std::string>& Items() const { return items_; }

    void AddItem(std::string item);
    // Adds many items at once with the same result as adding them one by one
    // in this order, in O(n log n).
    void AddItems(std::vector<std::string> items);
    // An index that does not exist is error 5.
    void RemoveItem(int index);

    int TopIndex() const { return top_; }

    void Draw(Screen& screen, int row, int col) const override;
    void ProcessCode(std::int16_t code) override;
    bool HandleKey(const Event& e) override;
    void HandleClick(int row, int col) override;

private:
    [[noreturn]] static void ThrowInvalidIndex();
    void ScrollToSelection() {
        if (selected_ < 0) return;
        if (selected_ < top_) top_ = selected_;
        if (selected_ >= top_ + Height()) top_ = selected_ - Height() + 1;
    }
    static const std::string kNoText;
    bool HasScrollBar() const { return ListCount() > Height(); }

    bool sorted_;
    std::vector<std::string> items_;
    int selected_ = -1;
    int top_ = 0;
};

}  // namespace qx
