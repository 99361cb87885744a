// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/property/random_operator.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/window.h"

namespace qx::testing {
namespace {

constexpr char kCallSignCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
constexpr char kAltLetters[] = "slfdpar";
constexpr std::array kCursorKeys = {Key::Up,   Key::Down, Key::Left,   Key::Right,
                                    Key::Home, Key::End,  Key::PageUp, Key::PageDown};
constexpr int kScreenRows = 25, kScreenCols = 80;

template <class Rng>
int Pick(Rng& rng, std::initializer_list<double> weights) {
    return std::discrete_distribution<int>(weights)(rng);
}

bool IsExitItem(const MenuItem* item) { return item && item->Name() == "ctlexit"; }

}  // namespace

Event RandomOperator::Next(const Toolkit& kit, const Window& main) {
    if (const ModalBox* box = kit.TopModal()) return InModalBox(*box);
    for (;;) {
        const Event e = InWindow(kit, main);
        if (!EndsTheProgram(e, kit, main) || Chance(0.05)) return e;
    }
}

Event RandomOperator::InWindow(const Toolkit& kit, const Window& main) {
    const Window* active = kit.ActiveWindow();
    switch (Pick(rng_, {340, 40, 50, 140, 60, 80, 40, 100, 10, 20, 10, 90, 10, 3})) {
        case 0: {
            const char c = kCallSignCharacters[Between(0, sizeof kCallSignCharacters - 2)];
            return Event::Char(
                static_cast<std::uint8_t>(Chance(0.1) && c >= 'A' && c <= 'Z' ? c + 32 : c));
        }
        case 1: return TypedCharacter();
        case 2: return Event::Char(static_cast<std::uint8_t>("YNyn"[Between(0, 3)]));
        case 3: return Event::Of(Key::Enter);
        case 4: return Event::Of(Chance(0.8) ? Key::Tab : Key::BackTab);
        case 5: return Event::Of(kCursorKeys[Between(0, kCursorKeys.size() - 1)]);
        case 6:
            return Event::Of(std::array{Key::Backspace, Key::Delete, Key::Insert}[Between(0, 2)]);
        case 7: return Event::AltKey(kAltLetters[Between(0, sizeof kAltLetters - 2)]);
        case 8: return Event::AltKey('e');
        case 9: return Event::Of(Key::Escape);
        case 10: return Event::Of(Key::F10);
        case 11: return ClickOn(active ? *active : main);
        case 12:
            return Chance(0.5) ? Event::Resized(20, 60) : Event::Resized(kScreenRows, kScreenCols);
        default: return Event::AltF4();
    }
}

Event RandomOperator::TypedCharacter() {
    // Space, punctuation (the double quote included, which the boxes refuse)
    // and the accented letters of code page 850.
    if (Chance(0.3)) return Event::Char(' ');
    if (Chance(0.6)) return Event::Char(static_cast<std::uint8_t>(Between(33, 126)));
    return Event::Char(static_cast<std::uint8_t>(Between(128, 255)));
}

Event RandomOperator::ClickOn(const Window& window) {
    switch (Pick(rng_, {70, 10, 20})) {
        case 0: {
            std::vector<const Control*> shown;
            for (const auto& c : window.Controls())
                if (c->Shown() && c->Kind() != ControlKind::MenuItem && c->Height() > 0 &&
                    c->Width() > 0)
                    shown.push_back(c.get());
            if (shown.empty()) break;
            const Control& c = *shown[Between(0, static_cast<int>(shown.size()) - 1)];
            return Event::ClickAt(window.ClientRow() + c.Top() + Between(0, c.Height() - 1),
                                  window.ClientCol() + c.Left() + Between(0, c.Width() - 1));
        }
        case 1:
            if (!window.HasMenu()) break;
            {
                const auto& items = window.MenuItems();
                const MenuItem& item = *items[Between(0, static_cast<int>(items.size()) - 1)];
                return Event::ClickAt(window.Top() + 1,
                                      window.MenuItemColumn(item) + Between(0, 2));
            }
        default: break;
    }
    return Event::ClickAt(Between(0, kScreenRows - 1), Between(0, kScreenCols - 1));
}

Event RandomOperator::InModalBox(const ModalBox& box) {
    switch (Pick(rng_, {250, 200, 80, 80, 50, 220, 30, 90, 5})) {
        case 0: return Event::Of(Key::Enter);
        case 1: return Event::Char(static_cast<std::uint8_t>("YNyn"[Between(0, 3)]));
        case 2: return Event::Of(Key::Escape);
        case 3: return Event::Of(Chance(0.8) ? Key::Tab : Key::BackTab);
        case 4: return Event::Of(Chance(0.5) ? Key::Left : Key::Right);
        case 5: {
            if (Chance(0.1)) return TypedCharacter();
            const char c = kCallSignCharacters[Between(0, sizeof kCallSignCharacters - 2)];
            return Event::Char(static_cast<std::uint8_t>(c));
        }
        case 6: return Event::Of(Key::Backspace);
        case 7: {
            const int row = Chance(0.6) ? box.Top() + box.Height() - 2
                                        : box.Top() + Between(0, box.Height() - 1);
            return Event::ClickAt(row, box.Left() + Between(0, box.Width() - 1));
        }
        default: return Event::AltF4();
    }
}

bool RandomOperator::EndsTheProgram(const Event& e, const Toolkit& kit, const Window& main) const {
    if (kit.ModalOpen()) return false;
    const bool mainActive = kit.ActiveWindow() == &main;
    if (kit.MenuActive())
        return (e.key == Key::Char || e.key == Key::Alt) && (e.ch == 'e' || e.ch == 'E');
    switch (e.key) {
        case Key::Alt: return mainActive && e.ch == 'e';
        case Key::F4: return mainActive && e.alt;
        case Key::Click:
            if (!main.ContainsCell(e.row, e.col)) return false;
            if (main.OnControlBox(e.row, e.col)) return true;
            return IsExitItem(main.MenuItemAt(e.row, e.col));
        default: return false;
    }
}

}  // namespace qx::testing
