#include "platform/forms/list_box.h"

#include <algorithm>

#include "platform/forms/runtime_error.h"
#include "platform/text/collate.h"
#include "platform/text/cp850.h"

namespace qx {
namespace {

bool SortsBefore(const std::string& a, const std::string& b) { return Collate(a, b) < 0; }

// The first 8 bytes after the upper-case rule, the first byte highest, a short
// text padded with zeros: when two keys differ they order the texts as
// Collate does; equal keys leave it to Collate.
std::uint64_t CollationKey(const std::string& text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < text.size() ? UpperCase850(static_cast<std::uint8_t>(text[i])) : 0);
    return key;
}
}  // namespace

ListBox::ListBox(Window& owner, const ControlDef& def) : Control(owner, def), sorted_(def.sorted) {}

const std::string ListBox::kNoText;

void ListBox::ThrowInvalidIndex() { throw InvalidPropertyArrayIndex(); }

const std::string& ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) throw InvalidPropertyArrayIndex();
    return items_[index];
}

void ListBox::AddItem(std::string item) {
    auto at =
        sorted_ ? std::lower_bound(items_.begin(), items_.end(), item, SortsBefore) : items_.end();
    const int index = static_cast<int>(at - items_.begin());
    items_.insert(at, std::move(item));
    if (selected_ >= index) ++selected_;
}

void ListBox::AddItems(std::vector<std::string> items) {
    if (!sorted_) {
        for (auto& item : items) items_.push_back(std::move(item));
        return;
    }
    // Adding one by one puts each new item before its equals, so among equal
    // items the later added stands first: reverse, then sort stably. New items
    // also go before equal ones already in the list, which std::merge gives by
    // taking from its first range on ties. The sort and the merge work on
    // pointers; the texts are then copied once, in list order, so that they lie
    // in memory in that order and a pass over the list (Find, the report)
    // streams through them instead of hopping about the heap.
    using Text = const std::string*;
    const auto textBefore = [](Text a, Text b) { return Collate(*a, *b) < 0; };
    // The sort compares the first 8 upper-cased bytes packed into a number
    // first, so that it seldom has to look at the texts themselves.
    struct Keyed {
        std::uint64_t key;
        Text text;
    };
    const auto keyedBefore = [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : Collate(*a.text, *b.text) < 0;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        keyed.push_back({CollationKey(*it), &*it});
    std::stable_sort(keyed.begin(), keyed.end(), keyedBefore);
    std::vector<Text> added;
    added.reserve(keyed.size());
    for (const Keyed& k : keyed) added.push_back(k.text);
    std::vector<Keyed>().swap(keyed);
    std::vector<Text> present;
    present.reserve(items_.size());
    for (const auto& item : items_) present.push_back(&item);
    std::vector<Text> merged;
    merged.reserve(added.size() + present.size());
    std::merge(added.begin(), added.end(), present.begin(), present.end(),
               std::back_inserter(merged), textBefore);
    // The selected item moves down by the new items that go before it, its
    // equals included.
    const int oldSelected = selected_;
    const auto before = oldSelected < 0 ? 0
                                        : std::upper_bound(added.begin(), added.end(),
                                                           &items_[oldSelected], textBefore) -
                                              added.begin();
    std::vector<std::string> laidOut;
    laidOut.reserve(merged.size());
    for (Text text : merged) laidOut.emplace_back(*text);
    items_ = std::move(laidOut);
    if (oldSelected >= 0) selected_ = oldSelected + static_cast<int>(before);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw IllegalFunctionCall();
    items_.erase(items_.begin() + index);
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
        const std::string& item = items_[i];
        screen.PutText(row + r, col, std::string_view(item).substr(0, textWidth), attr);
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

bool ListBox::HandleKey(const Event& e) {
    const int count = ListCount();
    if (count == 0) return false;
    const int page = std::max(1, Height() - 1);
    int to = selected_;
    switch (e.key) {
        case Key::Up: to = selected_ < 0 ? 0 : std::max(0, selected_ - 1); break;
        case Key::Down: to = selected_ < 0 ? 0 : std::min(count - 1, selected_ + 1); break;
        case Key::PageUp: to = std::max(0, (selected_ < 0 ? 0 : selected_) - page); break;
        case Key::PageDown: to = std::min(count - 1, (selected_ < 0 ? 0 : selected_) + page); break;
        case Key::Home: to = 0; break;
        case Key::End: to = count - 1; break;
        default: return false;
    }
    SetListIndex(to);
    return true;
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
