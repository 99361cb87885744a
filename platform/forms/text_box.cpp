// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/text_box.h"

namespace qx {

TextBox::TextBox(Window& owner, const ControlDef& def)
    : Control(owner, def), borderStyle_(def.borderStyle), refused_(def.refused) {
    editor_.SetText(def.caption);
}

template <class Edit>
void TextBox::Editing(Edit edit) {
    if (Change.Empty()) {
        edit();
        return;
    }
    const std::string before = editor_.Text();
    edit();
    if (editor_.Text() != before) Change();
}

void TextBox::SetText(std::string text) {
    Editing([&] { editor_.SetText(std::move(text)); });
}

bool TextBox::Refuses(std::uint8_t ch) const {
    return refused_.find(static_cast<char>(ch)) != std::string::npos;
}

void TextBox::Draw(Screen& screen, int row, int col) const {
    screen.Fill(row, col, Height(), Width(), ' ', Colours());
    if (borderStyle_ == 1) screen.Frame(row, col, Height(), Width(), Colours());
    const int width = TextWidth();
    const std::size_t first = editor_.Scroll(width);
    const std::string& text = editor_.Text();
    const std::size_t n =
        first < text.size() ? std::min<std::size_t>(width, text.size() - first) : 0;
    const std::uint8_t colours = Colours();
    const std::uint8_t reversed = Attr(colours & 15, colours >> 4);
    screen.PutText(row + TextRow(), col + TextCol(), std::string_view(text).substr(first, n),
                   editor_.Selected() ? reversed : colours);
}

void TextBox::ProcessCode(std::int16_t code) {
    Editing([&] {
        if (code == 13) {
            Beep();
        } else if (code == 8) {
            editor_.Backspace();
        } else if (code >= 32 && code <= 255) {
            if (!editor_.Type(static_cast<std::uint8_t>(code), InsertMode())) Beep();
        }
    });
}

void TextBox::HandleKey(const Event& e) {
    Editing([&] { editor_.HandleKey(e); });
}

void TextBox::HandleClick(int /*row*/, int col) {
    const int offset = col - TextCol();
    if (offset < 0) return;
    editor_.SetCaret(editor_.Scroll(TextWidth()) + static_cast<std::size_t>(offset));
}

bool TextBox::Caret(int& row, int& col) const {
    row = TextRow();
    col = TextCol() + static_cast<int>(editor_.Caret() - editor_.Scroll(TextWidth()));
    return true;
}

}  // namespace qx
