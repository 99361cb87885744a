// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/logbook.h"

#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>

namespace qx {
namespace {

// Keeps the contact store in step with the log file. Load and ReadAgainIfChanged move the bytes
// read into the store; Delete and Replace go the other way and write the whole file from the
// store's lines. Rewrite fetches those lines by index through a callback, so the store must not
// change until it has returned. Running out of room while loading ends here, as a LogUnreadable
// that names the size and the limit.
[[noreturn]] void ThrowTooLarge(const LogFile& log, const char* limit) {
    struct stat info {};
    // The size only serves the message; it is -1 when Stat fails too.
    const long long size = log.Ops().Stat(log.Path().c_str(), &info) == 0 ? info.st_size : -1;
    FileError error{ENOMEM, "read", log.Path()};
    error.note = "at " + std::to_string(size) + " bytes it is too large for " + limit;
    throw LogUnreadable(std::move(error),
                        "free memory (close other programs, raise the memory limit), or move the "
                        "log to another directory and start a new log here");
}

}  // namespace

void Logbook::Load() {
    if (FileStatus wrongKind = file_.CheckFileKind(); !wrongKind.ok()) {
        throw LogUnreadable(wrongKind.error(),
                            "rename or remove it, or start the program in another directory");
    }
    // The log file has resolved which spelling of the name is the log.
    if (!file_.Exists()) return;
    // Both the reading and the store's Add can run out of room, so both stand inside the try. The
    // LogUnreadable thrown here for a read error is a runtime_error and passes the two handlers
    // below untouched.
    try {
        auto loaded = file_.LoadInPlace();
        if (!loaded) throw LogUnreadable(loaded.error());
        // The store keeps the bytes read as they are.
        contacts_.Add(std::move(*loaded.value().bytes), loaded.value().reading.entries);
    } catch (const std::bad_alloc&) {
        ThrowTooLarge(file_, "the memory available");
    } catch (const std::length_error&) {
        ThrowTooLarge(file_, "the 4 GiB of texts the contact list holds");
    }
#ifdef __GLIBC__
    // Hand back the pages the reading and the sort used for a moment.
    malloc_trim(0);
#endif
}

Result<bool> Logbook::ReadAgainIfChanged() {
    if (!file_.ChangedOnDisk()) return false;
    // A log that has disappeared counts as a change: the store is emptied and the caller gets
    // true, not an error.
    if (!file_.Exists()) {
        contacts_.ReplaceAll({}, {});
        return true;
    }
    auto loaded = file_.LoadInPlace();
    if (!loaded) return loaded.error();
    contacts_.ReplaceAll(std::move(*loaded.value().bytes), loaded.value().reading.entries);
    return true;
}

Result<bool> Logbook::Record(std::string_view line) {
    // What another program wrote to the log comes into the store first.
    auto readAgain = ReadAgainIfChanged();
    if (!readAgain) return readAgain.error();
    // A failed append returns before the insert, so the store never shows a contact the file
    // refused. Whatever the reading above brought into the store stays there.
    if (FileStatus status = file_.Append(line); !status.ok()) return status.error();
    contacts_.Insert(line);
    return readAgain.value();
}

// Compares whole lines from the top, so of several equal lines the lowest index comes back.
int Logbook::IndexOf(std::string_view line) const {
    for (int i = 0; i < contacts_.Count(); ++i)
        if (contacts_.Line(i) == line) return i;
    return -1;
}

FileStatus Logbook::Delete(int index) {
    const std::size_t lines = static_cast<std::size_t>(contacts_.Count());
    const std::size_t skip = static_cast<std::size_t>(index);
    // An index outside the store drops nothing: the file is then rewritten with all its lines and
    // the store stays as it is. The test for a negative index is needed because -1 becomes a huge
    // number in `skip`.
    const bool dropping = index >= 0 && skip < lines;
    const std::size_t count = lines - (dropping ? 1 : 0);
    auto status = file_.Rewrite(count, [&](std::size_t i) {
        return contacts_.Line(static_cast<int>(dropping && i >= skip ? i + 1 : i));
    });
    if (!status.ok()) return status;
    if (dropping) contacts_.Remove(index);
    return {};
}

Result<MergeOutcome, std::string> Logbook::MergeConflictCopy(const std::string& copyPath) {
    // The qx:: is needed: inside this member the plain name finds the member itself, not the free
    // function that works on the file.
    auto merged = qx::MergeConflictCopy(file_, copyPath);
    if (!merged) return merged;
    if (auto loaded = file_.LoadInPlace())
        contacts_.ReplaceAll(std::move(*loaded.value().bytes), loaded.value().reading.entries);
    return merged;
}

Result<int> Logbook::Replace(int index, std::string_view line) {
    // Unlike Delete, a bad index throws here, before the file is touched.
    if (index < 0 || index >= contacts_.Count())
        throw std::out_of_range("Logbook::Replace: no line " + std::to_string(index));
    const std::size_t replaced = static_cast<std::size_t>(index);
    // In the file the new line takes the old one's place, while Insert chooses its place in the
    // store, so the index returned can differ from `index`.
    auto status = file_.Rewrite(static_cast<std::size_t>(contacts_.Count()), [&](std::size_t i) {
        return i == replaced ? line : contacts_.Line(static_cast<int>(i));
    });
    if (!status.ok()) return status.error();
    // `line` may be a view of the line it replaces.
    const std::string kept(line);
    contacts_.Remove(index);
    return contacts_.Insert(kept);
}

}  // namespace qx
