// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/label.h"

namespace qx {

Label::Label(Window& owner, const ControlDef& def) : Control(owner, def) {
    SetCaption(def.caption);
}

void Label::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    shown_ = ParseCaption(caption_);
}

void Label::Draw(Screen& screen, int row, int col) const {
    screen.Fill(row, col, Height(), Width(), ' ', Colours());
    const auto rows = WrapLabel(shown_.text, Width(), Height());
    for (std::size_t r = 0; r < rows.size(); ++r)
        screen.PutText(row + static_cast<int>(r), col, rows[r], Colours());
}

}  // namespace qx
