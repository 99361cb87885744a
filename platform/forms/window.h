// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window created from its definition: caption, single-line border, control
// box, minimize and maximize buttons, an optional menu bar, a client area and
// the controls. A window is created hidden; hiding keeps its state.
//
// Screen geometry: the title bar is the window's top row; with a menu bar the
// menu is the next row. Client cell (0,0) is screen row top+2 (top+1 without
// a menu bar), column left+1.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/forms/control.h"
#include "platform/forms/key_table.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/window_def.h"

namespace qx {

class Toolkit;

class Window {
public:
    Window(Toolkit& kit, const WindowDef& def);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& Name() const { return def_.name; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    Toolkit& Kit() const { return kit_; }

    // A control by name and kind; a name the definition does not have is a
    // programming error (std::logic_error).
    template <class T>
    T& Get(std::string_view name) const {
        T* control = dynamic_cast<T*>(Find(name));
        if (!control)
            throw std::logic_error("window " + def_.name +
                                   " has no such control: " + std::string(name));
        return *control;
    }
    Control* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    const std::vector<MenuItem*>& MenuItems() const { return menu_; }
    bool HasMenu() const { return !menu_.empty(); }

    bool IsShown() const { return shown_; }
    void Show();
    void Hide();
    // Makes this the active window.
    void Activate();
    // The toolkit's beep, insert/overtype mode and file system, for the
    // controls.
    void Beep() const;
    bool InsertMode() const;
    FileOps& Files() const;
    const std::string& Directory() const;

    int Top() const { return def_.top; }
    int Left() const { return def_.left; }
    int Height() const { return def_.height; }
    int Width() const { return def_.width; }
    int ClientRow() const { return def_.top + (HasMenu() ? 2 : 1); }
    int ClientCol() const { return def_.left + 1; }
    bool ContainsCell(int row, int col) const {
        return row >= Top() && row < Top() + Height() && col >= Left() && col < Left() + Width();
    }

    Control* Focused() const { return focused_; }
    void SetFocusedControl(Control* control) { focused_ = control; }
    // The first control in tab order that can take the focus, or null.
    Control* FirstInTabOrder() const;
    void FocusNext(bool backwards);
    // Called when a control is hidden: the focus moves on.
    void ControlHidden(Control& control);

    // The topmost shown control at a screen cell, or null.
    Control* ControlAt(int row, int col) const;
    // The menu item at a screen cell of the menu bar, or null.
    MenuItem* MenuItemAt(int row, int col) const;
    // The screen columns of a menu item on the bar.
    int MenuItemColumn(const MenuItem& item) const;
    bool OnControlBox(int row, int col) const {
        return row == Top() && col >= Left() && col < Left() + 3;
    }

    // What the function keys and Alt+letter do in this window (the buttons'
    // access keys come first).
    KeyTable& Keys() { return keys_; }
    const KeyTable& Keys() const { return keys_; }

    // Alt+letter: presses the shown button with that access key;
    // false when none has it.
    bool PressAccessKey(char letter);
    MenuItem* MenuItemForKey(char letter) const;

    // `highlighted`: the menu item shown selected while the menu bar has the
    // keyboard, or -1.
    void Draw(Screen& screen, bool active, int highlighted) const;

private:
    friend class Toolkit;  // shows and hides windows
    std::vector<Control*> TabOrder() const;

    Toolkit& kit_;
    WindowDef def_;
    std::string caption_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<MenuItem*> menu_;
    Control* focused_ = nullptr;
    bool shown_ = false;
    KeyTable keys_;
};

}  // namespace qx
