// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find and Delete in search mode. Find selects the first line of the contact
// list whose call-sign columns (the first 8, trailing spaces removed, upper
// case) equal the call sign typed (trailing spaces removed, upper case).
// Delete removes the selected line after a Yes/No question; the log is
// rewritten first and the line leaves the list only when that succeeded.
#include <functional>
#include <string>
#include <vector>

#include "core/log_file.h"
#include "log/contact_store.h"
#include "log/main_form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

// The question Delete asks about a line.
std::string DeleteQuestion(std::string_view line);

class FindDelete {
public:
    // The controls Find and Delete use.
    struct Controls {
        Window& form;
        TextBox& Text1;
        TextBox& txtlptr;
        ListBox& List1;
        CommandButton& Cmdfind;
        CommandButton& cmddelentry;
    };
    // `contacts` is what the form's List1 shows.
    FindDelete(const Controls& controls, ContactStore& contacts, LogFile& log);
    FindDelete(MainForm& form, ContactStore& contacts, LogFile& log)
        : FindDelete(Controls{form.window, form.Text1, form.txtlptr, form.List1, form.Cmdfind,
                              form.cmddelentry},
                     contacts, log) {}
    void Bind();

    void Cmdfind_Click();
    void cmddelentry_Click();

private:
    Window& form_;
    ContactStore& contacts_;
    LogFile& log_;
    TextBox& Text1;
    TextBox& txtlptr;
    ListBox& List1;
    CommandButton& Cmdfind;
    CommandButton& cmddelentry;
    std::vector<Listening> bound_;
};

}  // namespace qx
