// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A notice: one row of text, as it is (no access keys, no wrapping), in the
// colours the program gives with it. A text longer than the row is cut with
// the cut mark (platform/text/fit_text.h) in its last cell, never silently.
// A control it gives way to, while shown across its row, ends the notice one
// cell before that control's left edge (the text is cut there). It never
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
    // While `other` is shown across the notice's row, the notice ends before it.
    void GiveWayTo(const Control& other) { giveWay_ = &other; }
    // The columns the text has now.
    int Room() const;

    void Draw(Screen& screen, int row, int col) const override;

protected:
    bool Focusable() const override { return false; }

private:
    std::string text_;
    std::uint8_t colours_;
    const Control* giveWay_ = nullptr;
};

}  // namespace qx
