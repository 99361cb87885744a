// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every control: name, place and size in the window's client
// area, visibility, tab order, colours, and the event procedures the program
// attaches (a key press procedure and a click procedure).
#include <cstdint>
#include <string>

#include "platform/forms/event.h"
#include "platform/forms/listeners.h"
#include "platform/forms/screen.h"
#include "platform/forms/window_def.h"

namespace qx {

class Window;

class Control {
public:
    Control(Window& owner, const ControlDef& def);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }

    bool Shown() const { return shown_; }
    // Any non-zero flag shows the control (the program writes -1), 0 hides it.
    void SetVisible(int flag);

    int Top() const { return top_; }
    int Left() const { return left_; }
    int Height() const { return height_; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int TabIndex() const { return tabIndex_; }
    bool TabStop() const { return tabStop_; }
    std::uint8_t Colours() const { return colours_; }

    // Shown and of a kind that takes the focus.
    bool CanTakeFocus() const { return shown_ && Focusable(); }
    // Gives this control the focus and activates its window; a hidden control
    // is run-time error 5.
    void SetFocus();
    bool HasFocus() const;

    // True when the cell (relative to the control's top-left) belongs to it.
    bool Contains(int row, int col) const {
        return row >= top_ && row < top_ + height_ && col >= left_ && col < left_ + width_;
    }

    // The procedures the program's features attach, each as a listener of
    // its own. A key press procedure receives the character code and may
    // change it; 0 cancels the key.
    Listeners<std::int16_t&> KeyPress;
    Listeners<> Click;

    // Toolkit side. `row`, `col`: the screen cell of the control's top-left.
    virtual void Draw(Screen& screen, int row, int col) const = 0;
    // The control's own handling of a character code (after the key press
    // procedure).
    virtual void ProcessCode(std::int16_t /*code*/) {}
    // Cursor and editing keys.
    virtual void HandleKey(const Event& /*e*/) {}
    // A key the control moves with itself (a list's page keys): it gets such
    // a key before the window's key table does.
    virtual bool UsesKey(Key /*key*/) const { return false; }
    // A typed character this control refuses: the toolkit beeps and neither
    // the key press procedure nor the control sees it.
    virtual bool Refuses(std::uint8_t /*ch*/) const { return false; }
    // A left click at a cell relative to the control's top-left.
    virtual void HandleClick(int /*row*/, int /*col*/) {}
    // The access key of a button's caption, in lower case, or 0.
    virtual char AccessKey() const { return 0; }
    // Where the caret stands when this control has the focus (relative), or
    // false when it shows none.
    virtual bool Caret(int& /*row*/, int& /*col*/) const { return false; }

protected:
    virtual bool Focusable() const { return true; }
    // The toolkit's beep and insert/overtype mode, through the owner window.
    void Beep() const;
    bool InsertMode() const;
    void FireClick();

private:
    Window& owner_;
    std::string name_;
    ControlKind kind_;
    int top_, left_, height_, width_;
    int tabIndex_;
    bool tabStop_;
    bool shown_;
    std::uint8_t colours_;
};

}  // namespace qx
