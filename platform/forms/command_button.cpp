// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/command_button.h"

namespace qx {
namespace {
// Double-line frame bytes of code page 850, for the focused button.
constexpr std::uint8_t kDoubleHorizontal = 0xCD, kDoubleVertical = 0xBA, kDoubleTopLeft = 0xC9,
                       kDoubleTopRight = 0xBB, kDoubleBottomLeft = 0xC8, kDoubleBottomRight = 0xBC;
}  // namespace

CommandButton::CommandButton(Window& owner, const ControlDef& def) : Control(owner, def) {
    SetCaption(def.caption);
}

void CommandButton::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    shown_ = ParseCaption(caption_);
}

void CommandButton::Draw(Screen& screen, int row, int col) const {
    const std::uint8_t frame = Attr(Colours() >> 4, 15);
    const std::uint8_t access = Attr(Colours() >> 4, 14);
    const bool focused = HasFocus();
    screen.Fill(row, col, Height(), Width(), ' ', frame);
    if (Height() >= 3) {
        screen.Frame(row, col, Height(), Width(), frame);
        if (focused) {
            const int bottom = row + Height() - 1, right = col + Width() - 1;
            for (int c = col + 1; c < right; ++c) {
                screen.Put(row, c, kDoubleHorizontal, frame);
                screen.Put(bottom, c, kDoubleHorizontal, frame);
            }
            for (int r = row + 1; r < bottom; ++r) {
                screen.Put(r, col, kDoubleVertical, frame);
                screen.Put(r, right, kDoubleVertical, frame);
            }
            screen.Put(row, col, kDoubleTopLeft, frame);
            screen.Put(row, right, kDoubleTopRight, frame);
            screen.Put(bottom, col, kDoubleBottomLeft, frame);
            screen.Put(bottom, right, kDoubleBottomRight, frame);
        }
    }
    const int textRow = row + Height() / 2;
    const int len = static_cast<int>(shown_.text.size());
    const int textCol = col + std::max(0, (Width() - len) / 2);
    screen.PutText(textRow, textCol,
                   std::string_view(shown_.text).substr(0, std::max(0, Width() - 2)),
                   focused ? access : frame);
    if (shown_.accessIndex >= 0 && shown_.accessIndex < Width() - 2)
        screen.Put(textRow, textCol + shown_.accessIndex,
                   static_cast<std::uint8_t>(shown_.text[shown_.accessIndex]), access);
}

void CommandButton::ProcessCode(std::int16_t code) {
    if (code == 13 || code == 32) FireClick();
}

void CommandButton::HandleClick(int /*row*/, int /*col*/) { FireClick(); }

}  // namespace qx
