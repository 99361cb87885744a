// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/list_box.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/runtime_error.h"
#include "platform/text/cp850.h"

namespace qx {

namespace {

// The list's own texts as its source.
class OwnItems final : public ItemSource {
public:
    explicit OwnItems(bool sorted) : texts(sorted) {}
    int Count() const override { return texts.Count(); }
    std::string_view Item(int index) const override { return texts.At(index); }

    TextList texts;
};

}  // namespace

ListBox::ListBox(Window& owner, const ControlDef& def) : Control(owner, def), sorted_(def.sorted) {
    auto own = std::make_unique<OwnItems>(sorted_);
    own_ = &own->texts;
    source_ = std::move(own);
}

ListBox::~ListBox() { source_->Watch(nullptr); }

void ListBox::ThrowInvalidIndex() { throw InvalidPropertyArrayIndex(); }

std::string_view ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) throw InvalidPropertyArrayIndex();
    return source_->Item(index);
}

std::vector<std::string> ListBox::Items() const {
    if (own_) return own_->Copy();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(ListCount()));
    for (int i = 0; i < ListCount(); ++i) texts.emplace_back(source_->Item(i));
    return texts;
}

void ListBox::ShowItems(std::unique_ptr<ItemSource> source) {
    source_->Watch(nullptr);
    source_ = std::move(source);
    own_ = nullptr;
    source_->Watch(this);
    ItemsReplaced();
}

TextList& ListBox::Own() {
    if (!own_)
        throw std::logic_error("list box " + Name() +
                               " shows another source; its items are edited there");
    return *own_;
}

void ListBox::AddItem(std::string_view text) { ItemInserted(Own().Insert(text)); }

void ListBox::AddItems(const std::vector<std::string>& texts) {
    selected_ = Own().InsertMany(texts, selected_);
}

void ListBox::AddItems(std::string&& bytes, const std::vector<std::string_view>& texts) {
    selected_ = Own().InsertMany(std::move(bytes), texts, selected_);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw IllegalFunctionCall();
    Own().Erase(index);
    ItemRemoved(index);
}

void ListBox::ItemInserted(int index) {
    if (selected_ >= index) ++selected_;
    // A line above the top row moves the view down with its lines, so that
    // lines coming in from elsewhere never scroll away what is shown.
    if (index < top_) ++top_;
}

void ListBox::ItemRemoved(int index) {
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    if (index < top_) --top_;
    if (top_ > 0 && top_ > ListCount() - Height()) top_ = std::max(0, ListCount() - Height());
}

void ListBox::ItemsReplaced() {
    selected_ = -1;
    top_ = 0;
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
        screen.PutText(row + r, col, source_->Item(i).substr(0, textWidth), attr);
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

bool ListBox::UsesKey(Key key) const {
    switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End: return true;
        default: return false;
    }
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
