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

#include "log/logbook.h"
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
    FindDelete(const Controls& controls, Logbook& book);
    FindDelete(MainForm& form, Logbook& book)
        : FindDelete(Controls{form.window, form.Text1, form.txtlptr, form.List1, form.Cmdfind,
                              form.cmddelentry},
                     book) {}
    void Bind();

    void Cmdfind_Click();
    void cmddelentry_Click();

private:
    Window& form_;
    Logbook& book_;
    TextBox& Text1;
    TextBox& txtlptr;
    ListBox& List1;
    CommandButton& Cmdfind;
    CommandButton& cmddelentry;
    std::vector<Listening> bound_;
};

}  // namespace qx
