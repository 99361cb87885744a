// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input events as the toolkit sees them, whatever produced them: the terminal
// backend decodes bytes into these, tests script them.
#include <cstdint>
#include <string>

namespace qx {

enum class Key {
    None,
    Char,       // a typed character: `ch` is its code page 850 byte (Space is 32)
    Enter,      // code 13
    Backspace,  // code 8
    Tab,
    BackTab,  // Shift+Tab
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,  // the function keys, in order: the key table (key_table.h) names them and their sequences
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Alt,       // Alt+letter: `ch` is the letter in lower case
    Click,     // left mouse button pressed at screen `row`, `col`
    Resize,    // the terminal changed size: `row` x `col` is the new size
    Quit,      // end the program as closing the main window does (signal, lost terminal)
    Idle,      // headless only: the script has run dry
    Refused,   // a character with no code page 850 byte: the toolkit beeps
    Readable,  // an outside source can be read: `row` is its file descriptor
    Tick,      // the wait limit passed with nothing else to report: timers are due
};

struct Event {
    Key key = Key::None;
    std::uint8_t ch = 0;
    bool alt = false;  // with a function key: Alt held (Alt+F4)
    int row = 0;
    int col = 0;

    static Event Of(Key k) { return Event{k}; }
    static Event Char(std::uint8_t c) { return Event{Key::Char, c}; }
    static Event AltKey(char letter) {
        return Event{Key::Alt, static_cast<std::uint8_t>(
                                   letter >= 'A' && letter <= 'Z' ? letter + 32 : letter)};
    }
    static Event ClickAt(int row, int col) { return Event{Key::Click, 0, false, row, col}; }
    static Event Resized(int rows, int cols) { return Event{Key::Resize, 0, false, rows, cols}; }
    static Event AltF4() { return Event{Key::F4, 0, true}; }
    static Event Function(Key k, bool alt = false) { return Event{k, 0, alt}; }
    static Event ReadableOn(int fd) { return Event{Key::Readable, 0, false, fd, 0}; }

    bool operator==(const Event&) const = default;
};

// A readable name for test failure messages ("Char 'a'", "Alt+s", "Click 3,4").
std::string Describe(const Event& e);

}  // namespace qx
