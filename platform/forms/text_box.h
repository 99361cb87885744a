// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box: border style 1 draws a one-cell frame around the
// text row; border style 0 none. Insert or overtype is the toolkit's mode.
// Enter is not accepted: it beeps. Characters listed as refused beep too and
// never reach the key press procedure. `Change` runs after every change of
// the text, by a key or by the program.
#include "platform/forms/control.h"
#include "platform/forms/line_editor.h"

namespace qx {

class TextBox final : public Control {
public:
    TextBox(Window& owner, const ControlDef& def);

    const std::string& Text() const { return editor_.Text(); }
    void SetText(std::string text);
    std::size_t SelStart() const { return editor_.Caret(); }
    // The whole text selected (drawn in reverse) until the next key: a typed
    // character replaces it, a movement key drops the selection.
    void SelectAll() { editor_.SelectAll(); }
    bool Selected() const { return editor_.Selected(); }
    bool Refuses(std::uint8_t ch) const override;

    void Draw(Screen& screen, int row, int col) const override;
    void ProcessCode(std::int16_t code) override;
    void HandleKey(const Event& e) override;
    void HandleClick(int row, int col) override;
    bool Caret(int& row, int& col) const override;

    // The change procedures (`Text1_Change`); they may read and set the text.
    Listeners<> Change;

private:
    // Runs `edit`, then `Change` when the text differs from before.
    template <class Edit>
    void Editing(Edit edit);

    int TextRow() const { return borderStyle_ == 1 && Height() >= 3 ? 1 : 0; }
    int TextCol() const { return borderStyle_ == 1 ? 1 : 0; }
    int TextWidth() const { return Width() - 2 * TextCol(); }

    LineEditor editor_;
    int borderStyle_;
    std::string refused_;
};

}  // namespace qx
