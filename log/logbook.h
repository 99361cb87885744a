// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook: it owns the log file and the contact store, and is the only
// way a contact is recorded or deleted. Every change goes to the file first
// and to the store only once the file holds it; what another program changed
// on disk is read in before anything is written, so that nothing it wrote is
// lost. The store tells its watchers (the contact list, the dupe index) of
// each change. No window here: the typed contact and WSJT-X's both come
// through it, holding the logbook, never the file.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/conflict_merge.h"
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
    // The log of `directory`, its name resolved once, here; `ops` must
    // outlive the logbook. The store is empty until Load.
    explicit Logbook(std::string directory = ".", FileOps& ops = DefaultFileOps())
        : file_(std::move(directory), ops) {}
    // The store's watchers hold on to it: the logbook stays where it is made.
    Logbook(const Logbook&) = delete;
    Logbook& operator=(const Logbook&) = delete;

    // The log file, for its name, path and directory; it is written only
    // through the logbook.
    const LogFile& File() const { return file_; }
    // The contacts as the log holds them. A line inserted into the store
    // alone is shown but never written to the log.
    ContactStore& Contacts() { return contacts_; }
    const ContactStore& Contacts() const { return contacts_; }

    // The directory lock and the leftovers of a crash, before anything else
    // touches the log (see LogFile::Lock and LogFile::RemoveStaleTemporaries).
    std::optional<LockError> Lock() { return file_.Lock(); }
    FileStatus RemoveStaleTemporaries() { return file_.RemoveStaleTemporaries(); }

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

    // Stops every write with `why` (another laptop holds the station), or
    // allows them again with "": Record and Delete then fail with it.
    void StopWriting(std::string why) { file_.StopWriting(std::move(why)); }

    // Takes Syncthing's conflict copy at `copyPath` into the log (the union
    // of both, see MergeConflictCopy); the store then holds the log as it is
    // on disk, also when the copy brought nothing, so that no later rewrite
    // drops what another laptop wrote.
    Result<MergeOutcome, std::string> MergeConflictCopy(const std::string& copyPath);

    // Writes the store as the new log with the line at `index` replaced by
    // `line`, in the same place; only when that succeeded does the store
    // change (the old line removed, the new one inserted in its order). On a
    // failure store and file are as they were and the error comes back. The
    // index the new line has in the store, or -1 while the store is held.
    Result<int> Replace(int index, std::string_view line);

private:
    LogFile file_;
    ContactStore contacts_;
};

}  // namespace qx
