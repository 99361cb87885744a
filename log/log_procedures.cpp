#include "log/log_procedures.h"

#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <string>

#include "log/contact_line.h"

namespace qx {

std::string ComposeContactLine(const EntryBoxes& b) {
    b.Text1.SetText(std::string(CutCallSign(b.Text1.Text())));
    b.Text4.SetText(std::string(CutBandMode(b.Text4.Text())));
    b.Text2.SetText(std::string(CutExchange(b.Text2.Text())));
    return ContactLine(b.Text1.Text(), b.Text2.Text(), b.Text3.Text(), b.Text4.Text(),
                       b.Text5.Text());
}

namespace {

[[noreturn]] void ThrowTooLarge(LogFile& log) {
    struct stat info {};
    const long long size = ::stat(log.Path().c_str(), &info) == 0 ? info.st_size : -1;
    FileError error{ENOMEM, "read", log.Path()};
    error.note = "at " + std::to_string(size) + " bytes it is too large for the memory available";
    throw LogUnreadable(std::move(error),
                        "free memory (close other programs, raise the memory limit), or move the "
                        "log to another directory and start a new log here");
}

}  // namespace

void LoadLog(ListBox& List1, LogFile& log) {
    if (FileStatus wrongKind = log.CheckFileKind(); !wrongKind.ok()) {
        throw LogUnreadable(wrongKind.error(),
                            "rename or remove it, or start the program in another directory");
    }
    // The log file has resolved which spelling of the name is the log.
    if (!log.Exists()) return;
    try {
        auto entries = log.Load();
        if (!entries) throw LogUnreadable(entries.error());
        List1.AddItems(std::move(entries.value()));
    } catch (const std::bad_alloc&) {
        ThrowTooLarge(log);
    }
#ifdef __GLIBC__
    // The list keeps its own copy of the texts, in list order; hand the pages
    // the file's copy used back to the system.
    malloc_trim(0);
#endif
}

FileStatus RewriteLogWithout(ListBox& List1, int without, LogFile& log) {
    const auto& items = List1.Items();
    const std::size_t skip = static_cast<std::size_t>(without);
    const std::size_t count = items.size() - (without >= 0 && skip < items.size() ? 1 : 0);
    auto status = log.Rewrite(count, [&](std::size_t i) -> std::string_view {
        return items[without >= 0 && i >= skip ? i + 1 : i];
    });
    if (!status.ok()) return status;
    if (without >= 0) List1.RemoveItem(without);
    List1.SetListIndex(List1.ListCount() - 1);
    return {};
}

}  // namespace qx
