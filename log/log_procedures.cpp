// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_procedures.h"

#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>

#include "core/contact_line.h"

namespace qx {

std::string ComposeContactLine(const EntryBoxes& b) {
    b.Text1.SetText(std::string(CutCallSign(b.Text1.Text())));
    b.Text4.SetText(std::string(CutBandMode(b.Text4.Text())));
    b.Text2.SetText(std::string(CutExchange(b.Text2.Text())));
    return ContactLine(b.Text1.Text(), b.Text2.Text(), b.Text3.Text(), b.Text4.Text(),
                       b.Text5.Text());
}

namespace {

[[noreturn]] void ThrowTooLarge(LogFile& log, const char* limit) {
    struct stat info {};
    const long long size = log.Ops().Stat(log.Path().c_str(), &info) == 0 ? info.st_size : -1;
    FileError error{ENOMEM, "read", log.Path()};
    error.note = "at " + std::to_string(size) + " bytes it is too large for " + limit;
    throw LogUnreadable(std::move(error),
                        "free memory (close other programs, raise the memory limit), or move the "
                        "log to another directory and start a new log here");
}

}  // namespace

void LoadLog(ContactStore& contacts, LogFile& log) {
    if (FileStatus wrongKind = log.CheckFileKind(); !wrongKind.ok()) {
        throw LogUnreadable(wrongKind.error(),
                            "rename or remove it, or start the program in another directory");
    }
    // The log file has resolved which spelling of the name is the log.
    if (!log.Exists()) return;
    try {
        auto loaded = log.LoadInPlace();
        if (!loaded) throw LogUnreadable(loaded.error());
        // The store keeps the bytes read as they are.
        contacts.Add(std::move(*loaded.value().bytes), loaded.value().reading.entries);
    } catch (const std::bad_alloc&) {
        ThrowTooLarge(log, "the memory available");
    } catch (const std::length_error&) {
        ThrowTooLarge(log, "the 4 GiB of texts the contact list holds");
    }
#ifdef __GLIBC__
    // Hand back the pages the reading and the sort used for a moment.
    malloc_trim(0);
#endif
}

Result<bool> ReadAgainIfChanged(ContactStore& contacts, LogFile& log) {
    if (!log.ChangedOnDisk()) return false;
    if (!log.Exists()) {
        contacts.ReplaceAll({}, {});
        return true;
    }
    auto loaded = log.LoadInPlace();
    if (!loaded) return loaded.error();
    contacts.ReplaceAll(std::move(*loaded.value().bytes), loaded.value().reading.entries);
    return true;
}

int IndexOfLine(const ContactStore& contacts, std::string_view line) {
    for (int i = 0; i < contacts.Count(); ++i)
        if (contacts.Line(i) == line) return i;
    return -1;
}

FileStatus RewriteLogWithout(ContactStore& contacts, int without, LogFile& log) {
    const std::size_t lines = static_cast<std::size_t>(contacts.Count());
    const std::size_t skip = static_cast<std::size_t>(without);
    const bool dropping = without >= 0 && skip < lines;
    const std::size_t count = lines - (dropping ? 1 : 0);
    auto status = log.Rewrite(count, [&](std::size_t i) {
        return contacts.Line(static_cast<int>(dropping && i >= skip ? i + 1 : i));
    });
    if (!status.ok()) return status;
    if (dropping) contacts.Remove(without);
    return {};
}

}  // namespace qx
