// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/event.h"

#include "platform/forms/key_table.h"

namespace qx {

std::string Describe(const Event& e) {
    switch (e.key) {
        case Key::None: return "None";
        case Key::Char: return std::string("Char '") + static_cast<char>(e.ch) + "'";
        case Key::Enter: return "Enter";
        case Key::Backspace: return "Backspace";
        case Key::Tab: return "Tab";
        case Key::BackTab: return "Shift+Tab";
        case Key::Escape: return "Esc";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::PageUp: return "PgUp";
        case Key::PageDown: return "PgDn";
        case Key::Insert: return "Insert";
        case Key::Delete: return "Delete";
        case Key::F1:
        case Key::F2:
        case Key::F3:
        case Key::F4:
        case Key::F5:
        case Key::F6:
        case Key::F7:
        case Key::F8:
        case Key::F9:
        case Key::F10:
        case Key::F11:
        case Key::F12: return KeyName(KeyChord::Of(e));
        case Key::Alt: return std::string("Alt+") + static_cast<char>(e.ch);
        case Key::Click: return "Click " + std::to_string(e.row) + "," + std::to_string(e.col);
        case Key::Resize: return "Resize " + std::to_string(e.row) + "x" + std::to_string(e.col);
        case Key::Quit: return "Quit";
        case Key::Idle: return "Idle";
        case Key::Refused: return "Refused";
        case Key::Readable: return "Readable " + std::to_string(e.row);
        case Key::Tick: return "Tick";
    }
    return "?";
}

}  // namespace qx
