// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log operations as the main window's procedures use them: composing the
// contact line from the entry boxes, loading the log into the contact store,
// and rewriting the log without one contact.
#include <stdexcept>
#include <string>

#include "core/log_file.h"
#include "log/contact_store.h"
#include "platform/forms/text_box.h"

namespace qx {

// The log could not be read at start-up: why, and what the operator can do.
class LogUnreadable : public std::runtime_error {
public:
    explicit LogUnreadable(FileError error,
                           std::string advice = "fix the file's permissions or the disk")
        : std::runtime_error(error.Describe()),
          error_(std::move(error)),
          advice_(std::move(advice)) {}
    const FileError& Error() const { return error_; }
    const std::string& Advice() const { return advice_; }

private:
    FileError error_;
    std::string advice_;
};

struct EntryBoxes {
    TextBox& Text1;
    TextBox& Text2;
    TextBox& Text3;
    TextBox& Text4;
    TextBox& Text5;
};

// Cuts Text1 to 9, Text4 to 18 and Text2 to 9 characters, writes the cut
// texts back into the boxes, and returns the contact line.
std::string ComposeContactLine(const EntryBoxes& boxes);

// Fills the store from the log when there is one; throws
// LogUnreadable when it cannot be read, when something other than a regular
// file has its name, and when it is too large for the memory there is.
void LoadLog(ContactStore& contacts, LogFile& log);

// When another program changed the log on disk since it was last read or
// written here (an editor, a copy restored, a sync), reads it again: the store
// then holds what is on disk. True when it did; the error when it could not
// be read, the store then as it was.
Result<bool> ReadAgainIfChanged(ContactStore& contacts, LogFile& log);

// The index of a line equal to `line` in the store, or -1.
int IndexOfLine(const ContactStore& contacts, std::string_view line);

// Writes every line of the store but the one at `without` as the new log. Only
// when that succeeded is the line removed from the store. On failure store and
// file are as they were and the error comes back.
FileStatus RewriteLogWithout(ContactStore& contacts, int without, LogFile& log);

}  // namespace qx
