// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contact entry: the key press procedures of the entry boxes and the pick
// list, and the Record button. The contact being typed lives only in the
// boxes' texts; Text4 keeps the band/mode between contacts, and Enter there
// keeps it, or opens the pick list while there is none to keep.
//
// A contact already in the log can be loaded into the boxes and corrected in
// place: the keys move as in entry, but Enter in Text2 keeps the time stamp
// the contact has (the operator may correct it in Text3), and Record replaces
// the contact's line in the log instead of adding one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

    // Loads the contact `line`, which List1 has selected, into the boxes for
    // correcting; the focus goes to Text1. False, and nothing loaded, when the
    // line has no contact line's shape (a stamp of another length).
    bool BeginCorrection(std::string_view line);
    // The log's line of the contact being corrected; null when none is.
    const std::string* CorrectedLine() const { return correction_ ? &correction_->line : nullptr; }
    // Leaves the contact as it is in the log: the boxes are emptied and Text4
    // gets back the band/mode it had before.
    void CancelCorrection();
    // Told when a correction ends: the index in the store of the corrected
    // line, or -1 when it was cancelled or the line waits for a hold's end.
    std::function<void(int)> CorrectionEnded;

    // Tells the operator that the log was read again before a record (the
    // notice line); nothing is told when empty.
    std::function<void(const std::string&)> Tell;

private:
    void ShowPickList(bool show);
    std::string TimeStamp();
    void RecordCorrection();
    void EndCorrection(int index);

    struct Correction {
        std::string line;          // as the log holds it
        std::string bandModeKept;  // Text4 before the contact was loaded
    };
    std::optional<Correction> correction_;

    Window& form_;
    Clock& clock_;
    Logbook& book_;
    TextBox& Text1;
    TextBox& Text2;
    TextBox& Text3;
    TextBox& Text4;
    TextBox& Text5;
    ListBox& List1;
    ListBox& List2;
    Label& Label3;
    CommandButton& Cmdrec;
    std::vector<Listening> bound_;
};

}  // namespace qx
