// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/find_delete.h"

#include "log/log_messages.h"
#include "log/log_procedures.h"
#include "platform/forms/command_button.h"
#include "platform/forms/toolkit.h"
#include "platform/text/collate.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {
constexpr std::size_t kKeyLength = 8;
constexpr const char* kDeleteTitle = "Delete Advisory:";
}  // namespace

bool LineKeyMatches(std::string_view line, std::string_view searchKey) {
    const std::string_view key = TrimTrailingSpaces(LeftOf(line, kKeyLength));
    if (key.size() != searchKey.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (UpperCase850(static_cast<std::uint8_t>(key[i])) !=
            static_cast<std::uint8_t>(searchKey[i]))
            return false;
    return true;
}

std::string DeleteQuestion(std::string_view line) {
    const std::string_view first = LeftOf(line, kKeyLength);
    if (first == std::string_view("        ")) return "DELETE EMPTY ENTRY?";
    return "DELETE " + std::string(TrimTrailingSpaces(first)) + "?";
}

FindDelete::FindDelete(Window& form, LogFile& log)
    : form_(form),
      log_(log),
      Text1(form.Get<TextBox>("Text1")),
      txtlptr(form.Get<TextBox>("txtlptr")),
      List1(form.Get<ListBox>("List1")) {}

void FindDelete::Bind() {
    form_.Get<CommandButton>("Cmdfind").Click = [this] { Cmdfind_Click(); };
    form_.Get<CommandButton>("cmddelentry").Click = [this] { cmddelentry_Click(); };
}

void FindDelete::Cmdfind_Click() {
    const std::string searchKey = UpperCase850(TrimTrailingSpaces(Text1.Text()));
    // A line of 8 bytes or more matches exactly when its collation prefix, the
    // upper-cased first 8 bytes, is the call sign padded with spaces (only the
    // space upper-cases to a space). A prefix that ends in a zero byte may
    // belong to a shorter line, whose text is then compared itself.
    const bool byPrefix =
        searchKey.size() <= kKeyLength && searchKey.find('\0') == std::string::npos;
    const std::uint64_t padded = CollationPrefix(
        searchKey + std::string(kKeyLength - std::min(kKeyLength, searchKey.size()), ' '));
    bool found = false;
    // The selection moves from line to line as the scan goes; the toolkit
    // draws only once the click is handled.
    for (int i = 0; i < List1.ListCount(); ++i) {
        List1.SetListIndex(i);
        const std::uint64_t prefix = List1.PrefixKey(i);
        if (byPrefix ? prefix == padded ||
                           ((prefix & 0xFF) == 0 && LineKeyMatches(List1.Text(), searchKey))
                     : LineKeyMatches(List1.Text(), searchKey)) {
            found = true;
            break;
        }
    }
    if (!found)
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
    if (kit.MessageBox(DeleteQuestion(List1.Text()), Buttons::YesNo, kDeleteTitle) == Answer::Yes) {
        if (FileStatus status = RewriteLogWithout(List1, selected, log_); !status.ok())
            kit.MessageBox(ContactNotDeletedMessage(log_.Name(), status.error()), Buttons::OK,
                           kLogErrorTitle);
    }
    Text1.SetFocus();
}

}  // namespace qx
