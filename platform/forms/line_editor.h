// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing of one line of text, shared by text boxes and the input box: the
// insertion point, insert or overtype, the 32767-character limit, and one
// selection: the whole text, which the next typed character (or Backspace or
// Delete) replaces and any movement key drops.
#include <cstdint>
#include <string>

#include "platform/forms/event.h"

namespace qx {

class LineEditor {
public:
    const std::string& Text() const { return text_; }
    // A different text puts the insertion point at the start; the same text
    // leaves it where it is.
    void SetText(std::string text);
    std::size_t Caret() const { return caret_; }
    void SetCaret(std::size_t pos) { caret_ = pos > text_.size() ? text_.size() : pos; }

    // The whole text selected, the insertion point at its end; until the next key.
    void SelectAll();
    bool Selected() const { return selected_; }

    // A printable character at the insertion point; false when refused (full).
    bool Type(std::uint8_t ch, bool insertMode);
    void Backspace();
    // Left/Right/Home/End/Delete; any other key changes nothing.
    void HandleKey(const Event& e);

    // The first character shown in a field of `width` cells so that the caret
    // stays in view; kept between calls as a terminal field would.
    std::size_t Scroll(int width) const;

private:
    std::string text_;
    std::size_t caret_ = 0;
    bool selected_ = false;
    mutable std::size_t scroll_ = 0;
};

}  // namespace qx
