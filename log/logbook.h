// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook: the log file and the contact store together, and the only way
// a contact is recorded or deleted. Every change goes to the file first and
// to the store only once the file holds it; what another program changed on
// disk is read in before anything is written, so that nothing it wrote is
// lost. The store tells its watchers (the contact list, the dupe index) of
// each change. No window here: the typed contact and WSJT-X's both come
// through it.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/log_file.h"
#include "log/contact_store.h"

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

class Logbook {
public:
    // Both must outlive the logbook.
    Logbook(LogFile& file, ContactStore& contacts) : file_(file), contacts_(contacts) {}

    LogFile& File() const { return file_; }
    ContactStore& Contacts() const { return contacts_; }

    // Fills the store from the log when there is one; throws LogUnreadable
    // when it cannot be read, when something other than a regular file has
    // its name, and when it is too large for the memory there is.
    void Load();

    // When another program changed the log on disk since it was last read or
    // written here (an editor, a copy restored, a sync), reads it again: the
    // store then holds what is on disk. True when it did; the error when it
    // could not be read, the store then as it was.
    Result<bool> ReadAgainIfChanged();

    // Records the contact `line`: the log read again first when it changed
    // on disk, the line appended durably, then inserted into the store. True
    // when the log was read again; on an error nothing is recorded.
    Result<bool> Record(std::string_view line);

    // The index of a line equal to `line` in the store, or -1.
    int IndexOf(std::string_view line) const;

    // Writes every line of the store but the one at `index` as the new log;
    // only when that succeeded is the line removed from the store. On a
    // failure store and file are as they were and the error comes back.
    FileStatus Delete(int index);

    // Writes the store as the new log with the line at `index` replaced by
    // `line`, in the same place; only when that succeeded does the store
    // change (the old line removed, the new one inserted in its order). On a
    // failure store and file are as they were and the error comes back. The
    // index the new line has in the store, or -1 while the store is held.
    Result<int> Replace(int index, std::string_view line);

private:
    LogFile& file_;
    ContactStore& contacts_;
};

}  // namespace qx
