// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls as typed members, under the names the window
// definition gives them, so that the procedures say `Text4.SetText(...)` and
// a control the definition lacks stops the program where the window is made,
// not at the first use. The form is bound once, when the window is created;
// it holds references only and lives no longer than the window.
#include "platform/forms/command_button.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/notice.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

struct MainForm {
    // Binds every control of the main window `window`; a control it lacks or
    // of another kind is a programming error (std::logic_error).
    explicit MainForm(Window& window);
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    Window& window;
    ListBox& List1;
    Label& Label1;
    TextBox& Text1;
    TextBox& Text2;
    TextBox& Text3;
    CommandButton& Cmdrec;
    Label& Label2;
    TextBox& Text4;
    TextBox& Text5;
    CommandButton& Cmdfind;
    CommandButton& cmddelentry;
    FileListBox& File1;
    TextBox& txtlptr;
    ListBox& List2;
    Label& Label3;
    TextBox& txtpage;
    TextBox& Text6;
    MenuItem& ctlsearch;
    MenuItem& ctllog;
    MenuItem& ctlreports;
    MenuItem& ctlabout;
    MenuItem& ctlexit;
    qx::Notice& Notice;
};

}  // namespace qx
