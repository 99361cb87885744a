// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows are defined as data: a table of controls with their kind, place,
// size, tab index, visibility, caption and settings. The toolkit creates the
// window and its controls from it, in the order of their index (a later
// control draws over an earlier one; menu items make the bar in that order).
#include <string>
#include <vector>

namespace qx {

enum class ControlKind { Label, TextBox, ListBox, CommandButton, FileListBox, MenuItem, Notice };

// Every member has a default (the strings too, so that no compiler asks for
// them), so a table entry written with designated initializers names only
// what its control sets.

struct ControlDef {
    int index = 0;
    std::string name{};
    ControlKind kind = ControlKind::Label;
    int top = 0;
    int left = 0;
    int height = 1;
    int width = 1;
    int tabIndex = 0;
    bool shown = true;
    std::string
        caption{};  // a label's or button's caption, a text box's text, a file list's pattern
    int background = 7;
    int foreground = 0;
    int borderStyle = 0;  // text boxes: 1 framed, 0 plain
    bool sorted = false;  // list boxes
    bool tabStop = true;
    std::string refused{};  // text boxes: characters refused with a beep
};

struct WindowDef {
    std::string name{};
    std::string caption{};
    int top = 0;
    int left = 0;
    int height = 25;
    int width = 80;
    int borderStyle = 1;  // 1 fixed single line, 2 sizable single line
    int background = 7;
    int foreground = 0;
    std::vector<ControlDef> controls{};  // menu items included, kind MenuItem
};

}  // namespace qx
