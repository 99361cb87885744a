// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A notice: one row of text, as it is (no access keys, no wrapping), cut to
// the control's width, in the colours the program gives with it. It never
// takes the focus, and it shows only while it holds text: an empty notice
// leaves its cells to the window.
#include <cstdint>
#include <string>

#include "platform/forms/control.h"

namespace qx {

class Notice final : public Control {
public:
    Notice(Window& owner, const ControlDef& def) : Control(owner, def), colours_(Colours()) {}

    const std::string& Text() const { return text_; }
    std::uint8_t TextColours() const { return colours_; }
    // Shows `text` (code page 850) in `colours`; the empty text hides the notice.
    void Show(std::string text, std::uint8_t colours);
    void Clear() { Show("", colours_); }

    void Draw(Screen& screen, int row, int col) const override;

protected:
    bool Focusable() const override { return false; }

private:
    std::string text_;
    std::uint8_t colours_;
};

}  // namespace qx
