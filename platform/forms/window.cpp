// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/window.h"

#include <algorithm>

#include "platform/forms/command_button.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/notice.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"

namespace qx {
namespace {

std::unique_ptr<Control> MakeControl(Window& window, const ControlDef& def) {
    switch (def.kind) {
        case ControlKind::Label: return std::make_unique<Label>(window, def);
        case ControlKind::TextBox: return std::make_unique<TextBox>(window, def);
        case ControlKind::ListBox: return std::make_unique<ListBox>(window, def);
        case ControlKind::CommandButton: return std::make_unique<CommandButton>(window, def);
        case ControlKind::FileListBox: return std::make_unique<FileListBox>(window, def);
        case ControlKind::MenuItem: return std::make_unique<MenuItem>(window, def);
        case ControlKind::Notice: return std::make_unique<Notice>(window, def);
    }
    throw std::logic_error("unknown control kind");
}

constexpr std::uint8_t kControlBoxGlyph = 0xFE;  // a small square in code page 850
constexpr int kMenuGap = 2;

}  // namespace

Window::Window(Toolkit& kit, const WindowDef& def) : kit_(kit), def_(def), caption_(def.caption) {
    std::vector<ControlDef> defs = def.controls;
    std::stable_sort(defs.begin(), defs.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    for (const auto& cd : defs) {
        controls_.push_back(MakeControl(*this, cd));
        if (cd.kind == ControlKind::MenuItem)
            menu_.push_back(static_cast<MenuItem*>(controls_.back().get()));
    }
}

Control* Window::Find(std::string_view name) const {
    for (const auto& c : controls_)
        if (c->Name() == name) return c.get();
    return nullptr;
}

void Window::Show() { kit_.Show(*this); }
void Window::Hide() { kit_.Hide(*this); }
void Window::Activate() { kit_.Activate(*this); }
void Window::Beep() const { kit_.Beep(); }
bool Window::InsertMode() const { return kit_.InsertMode(); }
FileOps& Window::Files() const { return kit_.Files(); }
const std::string& Window::Directory() const { return kit_.Directory(); }

std::vector<Control*> Window::TabOrder() const {
    std::vector<Control*> order;
    for (const auto& c : controls_)
        if (c->CanTakeFocus() && c->TabStop()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    return order;
}

Control* Window::FirstInTabOrder() const {
    auto order = TabOrder();
    return order.empty() ? nullptr : order.front();
}

void Window::FocusNext(bool backwards) {
    auto order = TabOrder();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    if (it == order.end()) {
        // The focused control is not a tab stop: go by its tab index.
        const int from = focused_ ? focused_->TabIndex() : -1;
        it = std::find_if(order.begin(), order.end(),
                          [&](Control* c) { return c->TabIndex() > from; });
        if (backwards) it = it == order.begin() ? order.end() : it;
        focused_ = backwards ? *(it - 1) : (it == order.end() ? order.front() : *it);
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    auto i = it - order.begin();
    i = backwards ? (i + n - 1) % n : (i + 1) % n;
    focused_ = order[static_cast<std::size_t>(i)];
}

void Window::ControlHidden(Control& control) {
    if (focused_ != &control) return;
    FocusNext(false);
    if (focused_ == &control || (focused_ && !focused_->CanTakeFocus())) focused_ = nullptr;
}

Control* Window::ControlAt(int row, int col) const {
    const int r = row - ClientRow(), c = col - ClientCol();
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* ctl = it->get();
        if (ctl->Kind() == ControlKind::MenuItem || !ctl->Shown()) continue;
        if (ctl->Contains(r, c)) return ctl;
    }
    return nullptr;
}

int Window::MenuItemColumn(const MenuItem& item) const {
    int col = Left() + 2;
    for (const MenuItem* m : menu_) {
        if (!m->Shown()) continue;
        if (m == &item) return col;
        col += static_cast<int>(m->ShownCaption().text.size()) + kMenuGap;
    }
    return -1;
}

MenuItem* Window::MenuItemAt(int row, int col) const {
    if (!HasMenu() || row != Top() + 1) return nullptr;
    for (MenuItem* m : menu_) {
        if (!m->Shown()) continue;
        const int start = MenuItemColumn(*m) - 1;
        const int end = start + static_cast<int>(m->ShownCaption().text.size()) + 2;
        if (col >= start && col < end) return m;
    }
    return nullptr;
}

bool Window::PressAccessKey(char letter) {
    for (const auto& c : controls_) {
        if (c->Kind() != ControlKind::CommandButton) continue;
        auto* button = static_cast<CommandButton*>(c.get());
        if (!button->CanTakeFocus() || button->AccessKey() != letter) continue;
        button->SetFocus();
        button->Press();
        return true;
    }
    return false;
}

MenuItem* Window::MenuItemForKey(char letter) const {
    for (MenuItem* m : menu_)
        if (m->Shown() && m->AccessKey() == letter) return m;
    return nullptr;
}

void Window::Draw(Screen& screen, bool active, int highlighted) const {
    const std::uint8_t body = Attr(def_.background, def_.foreground);
    const std::uint8_t border = Attr(def_.background, 15);
    const std::uint8_t title = active ? Attr(1, 15) : Attr(7, 0);
    screen.Fill(Top(), Left(), Height(), Width(), ' ', body);
    screen.Frame(Top(), Left(), Height(), Width(), border);

    // Title bar: control box, caption centred, minimize and maximize buttons.
    screen.Fill(Top(), Left(), 1, Width(), ' ', title);
    const std::uint8_t controlBox[] = {'[', kControlBoxGlyph, ']'};
    for (int i = 0; i < 3; ++i) screen.Put(Top(), Left() + i, controlBox[i], title);
    screen.PutText(Top(), Left() + Width() - 6, "[-][+]", title);
    const int room = Width() - 10;
    std::string_view cap = caption_;
    if (static_cast<int>(cap.size()) > room) cap = cap.substr(0, std::max(0, room));
    screen.PutText(Top(), Left() + (Width() - static_cast<int>(cap.size())) / 2, cap, title);

    if (HasMenu()) {
        const int row = Top() + 1;
        const std::uint8_t bar = Attr(7, 0), key = Attr(7, 4), lit = Attr(0, 7),
                           litKey = Attr(0, 12);
        screen.Fill(row, Left() + 1, 1, Width() - 2, ' ', bar);
        for (std::size_t i = 0; i < menu_.size(); ++i) {
            const MenuItem* m = menu_[i];
            if (!m->Shown()) continue;
            const bool on = static_cast<int>(i) == highlighted;
            const auto& c = m->ShownCaption();
            const int col = MenuItemColumn(*m);
            screen.Fill(row, col - 1, 1, static_cast<int>(c.text.size()) + 2, ' ', on ? lit : bar);
            screen.PutText(row, col, c.text, on ? lit : bar);
            if (c.accessIndex >= 0)
                screen.Put(row, col + c.accessIndex,
                           static_cast<std::uint8_t>(c.text[c.accessIndex]), on ? litKey : key);
        }
    }

    for (const auto& c : controls_) {
        if (c->Kind() == ControlKind::MenuItem || !c->Shown()) continue;
        c->Draw(screen, ClientRow() + c->Top(), ClientCol() + c->Left());
    }
}

}  // namespace qx
