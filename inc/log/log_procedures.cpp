#include "log/log_procedures.h"

#include <malloc.h>

#include "log/contact_line.h"

namespace qx {

std::string ComposeContactLine(const EntryBoxes& b) {
    b.Text1.SetText(std::string(CutCallSign(b.Text1.Text())));
    b.Text4.SetText(std::string(CutBandMode(b.Text4.Text())));
    b.Text2.SetText(std::string(CutExchange(b.Text2.Text())));
    return ContactLine(b.Text1.Text(), b.Text2.Text(), b.Text3.Text(), b.Text4.Text(),
                       b.Text5.Text());
}

void LoadLog(const FileListBox& File1, ListBox& List1, LogFile& log) {
    // More than one spelling of the name in the directory still means a log
    // exists: the log file resolves which one it is.
    if (File1.ListCount() < 1) return;
    auto entries = log.Load();
    if (!entries) throw LogUnreadable(entries.error());
    List1.AddItems(std::move(entries.value()));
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
    if (status) return status;
    if (without >= 0) List1.RemoveItem(without);
    List1.SetListIndex(List1.ListCount() - 1);
    return std::nullopt;
}

}  // namespace qx
