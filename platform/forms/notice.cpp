// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/notice.h"

#include <string_view>

#include "platform/text/fit_text.h"

namespace qx {

void Notice::Show(std::string text, std::uint8_t colours) {
    text_ = std::move(text);
    colours_ = colours;
    SetVisible(text_.empty() ? 0 : -1);
}

int Notice::Room() const {
    const Control* other = giveWay_;
    const bool inTheWay = other && other->Shown() && other->Left() > Left() &&
                          other->Left() < Left() + Width() && other->Top() <= Top() &&
                          Top() < other->Top() + other->Height();
    // One cell of the window's own between the notice and the control.
    return inTheWay ? other->Left() - Left() - 1 : Width();
}

void Notice::Draw(Screen& screen, int row, int col) const {
    const int room = Room();
    screen.Fill(row, col, 1, room, ' ', colours_);
    screen.PutText(row, col, FitEnd(text_, static_cast<std::size_t>(room)), colours_);
}

}  // namespace qx
