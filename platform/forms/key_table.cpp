// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/key_table.h"

#include <algorithm>

namespace qx {

bool IsFunctionKey(Key key) { return FunctionKeyName(key) != nullptr; }

bool IsTableKey(Key key) {
    return IsFunctionKey(key) || key == Key::Escape || key == Key::PageUp || key == Key::PageDown;
}

const char* FunctionKeyName(Key key) {
    for (const FunctionKey& f : kFunctionKeys)
        if (f.key == key) return f.name;
    return nullptr;
}

KeyChord KeyChord::AltLetter(char letter) {
    return {Key::Alt, false,
            letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + 32) : letter};
}

KeyChord KeyChord::Of(const Event& e) {
    if (e.key == Key::Alt) return AltLetter(static_cast<char>(e.ch));
    return {e.key, e.alt, 0};
}

std::string KeyName(const KeyChord& chord) {
    if (chord.key == Key::Alt)
        return std::string("Alt+") + static_cast<char>(chord.letter >= 'a' && chord.letter <= 'z'
                                                           ? chord.letter - 32
                                                           : chord.letter);
    if (chord.key == Key::Escape) return chord.alt ? "Alt+Esc" : "Esc";
    const char* name = FunctionKeyName(chord.key);
    if (!name) {
        switch (chord.key) {
            case Key::PageUp: name = "PgUp"; break;
            case Key::PageDown: name = "PgDn"; break;
            default: name = "?"; break;
        }
    }
    return std::string(chord.alt ? "Alt+" : "") + name;
}

KeyTable::Entry& KeyTable::RowFor(KeyChord chord, std::string what) {
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->row = {chord, std::move(what)};
    return *entries_.back();
}

Listening KeyTable::Bind(KeyChord chord, std::string what, std::function<void()> action) {
    Entry& entry = RowFor(chord, std::move(what));
    return entry.action.Listen(std::move(action));
}

void KeyTable::BindForLife(KeyChord chord, std::string what, std::function<void()> action) {
    RowFor(chord, std::move(what)).action.ListenForLife(std::move(action));
}

bool KeyTable::Press(const KeyChord& chord) const {
    bool any = false;
    // A row's action may add rows: those answer the next press.
    const std::size_t standing = entries_.size();
    for (std::size_t i = 0; i < standing && i < entries_.size(); ++i) {
        const Entry& entry = *entries_[i];
        if (entry.row.chord != chord || entry.action.Empty()) continue;
        any = true;
        entry.action();
    }
    return any;
}

std::vector<KeyTable::Row> KeyTable::Rows() const {
    std::vector<Row> rows;
    for (const auto& entry : entries_)
        if (!entry->action.Empty()) rows.push_back(entry->row);
    return rows;
}

}  // namespace qx
