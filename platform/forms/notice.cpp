// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/notice.h"

#include <string_view>

namespace qx {

void Notice::Show(std::string text, std::uint8_t colours) {
    text_ = std::move(text);
    colours_ = colours;
    SetVisible(text_.empty() ? 0 : -1);
}

void Notice::Draw(Screen& screen, int row, int col) const {
    screen.Fill(row, col, 1, Width(), ' ', colours_);
    screen.PutText(row, col, std::string_view(text_).substr(0, static_cast<std::size_t>(Width())),
                   colours_);
}

}  // namespace qx
