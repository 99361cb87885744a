#include "app/quorvex_form.h"

#include "app/form_controls.h"

namespace qx {
namespace {

// Double quotes cannot be stored in a log entry, so the entry boxes refuse them.
constexpr const char* kRefusedInEntryBoxes = "\"";

}  // namespace

std::string ColumnHeadCaption() {
    return "Contact" + std::string(59, ' ') + "Call" + std::string(8, ' ') + "Exchange" +
           std::string(2, ' ') + "Time/Date" + std::string(12, ' ') + "Frequency/Mode" +
           std::string(7, ' ') + "QSL?";
}

std::string PickListHint() {
    return "Press the \"Enter\" key to accept the current mode or the \"Space\" key to change.";
}

WindowDef QuorvexWindow() {
    WindowDef w;
    w.name = "Quorvex";
    w.caption = "Tevrin's Quorvex System";
    w.top = 0, w.left = 2, w.height = 25, w.width = 75;
    w.borderStyle = 2;
    w.background = 3, w.foreground = 3;
    const char* q = kRefusedInEntryBoxes;
    ControlDef file1{12, "File1", ControlKind::FileListBox, 6, 33, 4, 15, 12, false, "QUORVEX.LOG",
                     7,  0};
    file1.tabStop = false;
    w.controls = {
        //    index name          top left h   w  tab shown
        List(1, "List1", 11, 0, 11, 72, 0, true, true),
        Label(2, "Label1", 9, 1, 2, 69, 1, true, "Label1"),
        Box(3, "Text1", 2, 1, 3, 11, 2, true, "", 1, 3, 0, true, q),
        Box(4, "Text2", 2, 12, 3, 10, 3, true, "", 1, 3, 0, true, q),
        Box(5, "Text3", 2, 22, 3, 21, 4, true, "", 1, 3, 0, true, q),
        Button(6, "Cmdrec", 5, 29, 3, 11, 7, "&Record"),
        Label(7, "Label2", 0, 1, 2, 69, 9, true, ColumnHeadCaption()),
        Box(8, "Text4", 2, 43, 3, 21, 5, true, "", 1, 3, 0, true, q),
        Box(9, "Text5", 2, 64, 3, 6, 6, true, "", 1, 3, 0, true, q),
        Button(10, "Cmdfind", 5, 1, 3, 12, 10, "&Find"),
        Button(11, "cmddelentry", 5, 15, 3, 12, 11, "&Delete"),
        file1,
        Box(13, "txtlptr", 8, 20, 2, 10, 13, false, "", 0, 7, 0, false),
        List(14, "List2", 9, 43, 13, 21, 8, false, false),
        Label(15, "Label3", 5, 43, 4, 21, 14, false, PickListHint()),
        Box(16, "txtpage", 8, 7, 1, 12, 15, false, "0", 1, 7, 0, false),
        Box(17, "Text6", 9, 7, 1, 12, 16, false, "Text6", 1, 7, 0, false),
        Menu(18, "ctlsearch", "&Search"),
        Menu(19, "ctllog", "&Log entry"),
        Menu(20, "ctlreports", "&Print reports"),
        Menu(21, "ctlabout", "&About"),
        Menu(22, "ctlexit", "&Exit"),
    };
    return w;
}

}  // namespace qx
