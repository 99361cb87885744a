// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys as data. `kFunctionKeys` names F1-F12 and the bytes terminals send
// for them; the key decoder reads its sequences from it, and the names serve
// the test messages and the key tables.
//
// A window's `KeyTable` says what the keys do in it, one row a key: the
// toolkit gives every window its rows (F10 opens the menu bar, Alt+F4 closes
// the window, Alt and a menu item's access key chooses the item), and a
// feature binds a key by adding a row of its own:
//
//     Listening help = form.Keys().Bind({Key::F1}, "the help page", [this] { ShowHelp(); });
//
// The row stands while the Listening is kept. Several rows for one key all
// run, in the order they were added. A key with no row does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/event.h"
#include "platform/forms/listeners.h"

namespace qx {

struct FunctionKey {
    Key key;
    const char* name;
    int number;        // ESC [ number ~ (xterm, VT220, rxvt, the Linux console)
    char letter = 0;   // ESC O letter, ESC [ 1 ; modifier letter (xterm), or none
    char console = 0;  // ESC [ [ console (the Linux console), or none
};

// clang-format off
inline constexpr FunctionKey kFunctionKeys[] = {
    {.key = Key::F1,  .name = "F1",  .number = 11, .letter = 'P', .console = 'A'},
    {.key = Key::F2,  .name = "F2",  .number = 12, .letter = 'Q', .console = 'B'},
    {.key = Key::F3,  .name = "F3",  .number = 13, .letter = 'R', .console = 'C'},
    {.key = Key::F4,  .name = "F4",  .number = 14, .letter = 'S', .console = 'D'},
    {.key = Key::F5,  .name = "F5",  .number = 15, .console = 'E'},
    {.key = Key::F6,  .name = "F6",  .number = 17},
    {.key = Key::F7,  .name = "F7",  .number = 18},
    {.key = Key::F8,  .name = "F8",  .number = 19},
    {.key = Key::F9,  .name = "F9",  .number = 20},
    {.key = Key::F10, .name = "F10", .number = 21},
    {.key = Key::F11, .name = "F11", .number = 23},
    {.key = Key::F12, .name = "F12", .number = 24},
};
// clang-format on

bool IsFunctionKey(Key key);
// "F1" ... "F12", or null for any other key.
const char* FunctionKeyName(Key key);

// One key as a key table knows it: a function key or Esc (with Alt or not),
// or Alt and a letter (`key` Key::Alt, `letter` in lower case).
struct KeyChord {
    Key key = Key::None;
    bool alt = false;
    char letter = 0;

    static KeyChord AltLetter(char letter);
    // The chord of a function key event or an Alt+letter event.
    static KeyChord Of(const Event& e);
    bool operator==(const KeyChord&) const = default;
};

// "F10", "Alt+F4", "Alt+S", "Esc".
std::string KeyName(const KeyChord& chord);

class KeyTable {
public:
    struct Row {
        KeyChord chord;
        std::string what;  // what the key does, for the reader and the manual
    };

    KeyTable() = default;
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    // Adds a row for as long as the returned Listening is kept.
    Listening Bind(KeyChord chord, std::string what, std::function<void()> action);
    // Adds a row for the window's whole life (the toolkit's own rows).
    void BindForLife(KeyChord chord, std::string what, std::function<void()> action);

    // Runs the rows of the key; false when it has none.
    bool Press(const KeyChord& chord) const;
    // The rows standing now, in the order they were added.
    std::vector<Row> Rows() const;

private:
    struct Entry {
        Row row;
        Listeners<> action;
    };
    Entry& RowFor(KeyChord chord, std::string what);

    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace qx
