// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/find_delete.h"

#include "log/log_messages.h"
#include "log/log_procedures.h"
#include "platform/forms/command_button.h"
#include "platform/forms/toolkit.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {
constexpr std::size_t kKeyLength = 8;
constexpr const char* kDeleteTitle = "Delete Advisory:";
}  // namespace

std::string DeleteQuestion(std::string_view line) {
    const std::string_view first = LeftOf(line, kKeyLength);
    if (first == std::string_view("        ")) return "DELETE EMPTY ENTRY?";
    return "DELETE " + std::string(TrimTrailingSpaces(first)) + "?";
}

FindDelete::FindDelete(const Controls& c, Logbook& book)
    : form_(c.form),
      book_(book),
      Text1(c.Text1),
      txtlptr(c.txtlptr),
      List1(c.List1),
      Cmdfind(c.Cmdfind),
      cmddelentry(c.cmddelentry) {}

void FindDelete::Bind() {
    bound_.push_back(Cmdfind.Click.Listen([this] { Cmdfind_Click(); }));
    bound_.push_back(cmddelentry.Click.Listen([this] { cmddelentry_Click(); }));
}

void FindDelete::Cmdfind_Click() {
    const int found = book_.Contacts().FindCall(Text1.Text());
    // A search that finds nothing leaves the last line selected, where the
    // scan over the list ended.
    if (found >= 0)
        List1.SetListIndex(found);
    else if (List1.ListCount() > 0)
        List1.SetListIndex(List1.ListCount() - 1);
    if (found < 0)
        form_.Kit().MessageBox("This call entered was not \r\nfound in the contact list.",
                               Buttons::OK, "Search Advisory...");
    txtlptr.SetText(IntegerText(List1.ListIndex()));
    Text1.SetFocus();
}

void FindDelete::cmddelentry_Click() {
    Toolkit& kit = form_.Kit();
    const int selected = List1.ListIndex();
    if (selected == -1) {
        kit.MessageBox("YOU MUST FIRST FIND AN ENTRY\r\nBEFORE YOU CAN DELETE IT.", Buttons::OK,
                       kDeleteTitle);
        Text1.SetFocus();
        return;
    }
    if (!book_.File().Stopped().empty()) {
        kit.MessageBox(
            WritingStoppedMessage("THE CONTACT WAS NOT DELETED.", book_.File().Stopped()),
            Buttons::OK, kStoppedTitle);
        Text1.SetFocus();
        return;
    }
    if (kit.MessageBox(DeleteQuestion(List1.Text()), Buttons::YesNo, kDeleteTitle) == Answer::Yes) {
        // Contacts may have come in while the question was open (WSJT-X):
        // the selection has stayed on the line asked about, wherever it is now.
        if (List1.ListIndex() == -1) {
            // The line itself has left the list: nothing is deleted.
            Text1.SetFocus();
            return;
        }
        // The delete acts on the log as it is on disk now: another program's
        // entries stay, and a contact no longer there is not deleted.
        const std::string line(List1.Text());
        auto readAgain = book_.ReadAgainIfChanged();
        if (!readAgain) {
            kit.MessageBox(ContactNotDeletedMessage(book_.File().Name(), readAgain.error()),
                           Buttons::OK, kLogErrorTitle);
            Text1.SetFocus();
            return;
        }
        if (readAgain.value() && book_.IndexOf(line) >= 0)
            kit.MessageBox(LogReadAgainMessage(book_.File().Name()), Buttons::OK, kDeleteTitle);
        // Looked up after the boxes, which let contacts come in too.
        const int target = readAgain.value() ? book_.IndexOf(line) : List1.ListIndex();
        if (target < 0) {
            kit.MessageBox(ContactGoneMessage(book_.File().Name()), Buttons::OK, kLogErrorTitle);
            Text1.SetFocus();
            return;
        }
        if (FileStatus status = book_.Delete(target); !status.ok())
            kit.MessageBox(ContactNotDeletedMessage(book_.File().Name(), status.error()),
                           Buttons::OK, kLogErrorTitle);
        else
            List1.SetListIndex(List1.ListCount() - 1);
    }
    Text1.SetFocus();
}

}  // namespace qx
