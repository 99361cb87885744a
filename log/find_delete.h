// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find and Delete in search mode. Find selects the first line of the contact
// list whose call-sign columns (the first 8, trailing spaces removed, upper
// case) equal the call sign typed (trailing spaces removed, upper case).
// Delete removes the selected line after a Yes/No question; the log is
// rewritten first and the line leaves the list only when that succeeded.
#include "log/log_file.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

// True when the line's key (its first 8 characters, trailing spaces removed,
// upper case) equals `searchKey`, which is already trimmed and upper-cased.
bool LineKeyMatches(std::string_view line, std::string_view searchKey);
// The question Delete asks about a line.
std::string DeleteQuestion(std::string_view line);

class FindDelete {
public:
    FindDelete(Window& form, LogFile& log);
    void Bind();

    void Cmdfind_Click();
    void cmddelentry_Click();

private:
    Window& form_;
    LogFile& log_;
    TextBox& Text1;
    TextBox& txtlptr;
    ListBox& List1;
};

}  // namespace qx
