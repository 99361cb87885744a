// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contact entry: the key press procedures of the entry boxes and the pick
// list, and the Record button. The contact being typed lives only in the
// boxes' texts; Text4 keeps the band/mode between contacts, and Enter there
// keeps it, or opens the pick list while there is none to keep.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "log/log_procedures.h"
#include "log/logbook.h"
#include "log/main_form.h"
#include "platform/forms/command_button.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"
#include "platform/text/clock.h"

namespace qx {

class ContactEntry {
public:
    // `contacts` is what the form's List1 shows.
    ContactEntry(MainForm& form, Clock& clock, Logbook& book);
    // Attaches the procedures to the window's controls, each as a listener.
    void Bind();

    void Text1_KeyPress(std::int16_t& code);
    void Text2_KeyPress(std::int16_t& code);
    void Text4_KeyPress(std::int16_t& code);
    void List2_KeyPress(std::int16_t& code);
    void Text5_KeyPress(std::int16_t& code);
    // Records the contact through the logbook: appended to the log first, and
    // only when that succeeded added to the store (and so to the list) and the
    // boxes cleared. A failed append is reported and leaves everything as it was.
    void Cmdrec_Click();

    // Tells the operator that the log was read again before a record (the
    // notice line); nothing is told when empty.
    std::function<void(const std::string&)> Tell;

private:
    void ShowPickList(bool show);
    std::string TimeStamp();

    Window& form_;
    Clock& clock_;
    Logbook& book_;
    TextBox& Text1;
    TextBox& Text2;
    TextBox& Text3;
    TextBox& Text4;
    TextBox& Text5;
    ListBox& List2;
    Label& Label3;
    CommandButton& Cmdrec;
    std::vector<Listening> bound_;
};

}  // namespace qx
