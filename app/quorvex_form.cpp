// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quorvex_form.h"

#include "log/notice_line.h"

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
    // clang-format off
    return WindowDef{
        .name = "Quorvex",
        .caption = "Tevrin's Quorvex System",
        .top = 0, .left = 2, .height = 25, .width = 75,
        .borderStyle = 2,
        .background = 3, .foreground = 3,
        .controls = {
            {.index = 1,  .name = "List1",       .kind = ControlKind::ListBox,       .top = 11, .left = 0,  .height = 11, .width = 72, .tabIndex = 0,  .shown = true,  .background = 3, .foreground = 0, .sorted = true},
            {.index = 2,  .name = "Label1",      .kind = ControlKind::Label,         .top = 9,  .left = 1,  .height = 2,  .width = 69, .tabIndex = 1,  .shown = true,  .caption = "Label1", .background = 3, .foreground = 0, .tabStop = false},
            {.index = 3,  .name = "Text1",       .kind = ControlKind::TextBox,       .top = 2,  .left = 1,  .height = 3,  .width = 11, .tabIndex = 2,  .shown = true,  .background = 3, .foreground = 0, .borderStyle = 1, .refused = kRefusedInEntryBoxes},
            {.index = 4,  .name = "Text2",       .kind = ControlKind::TextBox,       .top = 2,  .left = 12, .height = 3,  .width = 10, .tabIndex = 3,  .shown = true,  .background = 3, .foreground = 0, .borderStyle = 1, .refused = kRefusedInEntryBoxes},
            {.index = 5,  .name = "Text3",       .kind = ControlKind::TextBox,       .top = 2,  .left = 22, .height = 3,  .width = 21, .tabIndex = 4,  .shown = true,  .background = 3, .foreground = 0, .borderStyle = 1, .refused = kRefusedInEntryBoxes},
            {.index = 6,  .name = "Cmdrec",      .kind = ControlKind::CommandButton, .top = 5,  .left = 29, .height = 3,  .width = 11, .tabIndex = 7,  .shown = true,  .caption = "&Record", .background = 1, .foreground = 15},
            {.index = 7,  .name = "Label2",      .kind = ControlKind::Label,         .top = 0,  .left = 1,  .height = 2,  .width = 69, .tabIndex = 9,  .shown = true,  .caption = ColumnHeadCaption(), .background = 3, .foreground = 0, .tabStop = false},
            {.index = 8,  .name = "Text4",       .kind = ControlKind::TextBox,       .top = 2,  .left = 43, .height = 3,  .width = 21, .tabIndex = 5,  .shown = true,  .background = 3, .foreground = 0, .borderStyle = 1, .refused = kRefusedInEntryBoxes},
            {.index = 9,  .name = "Text5",       .kind = ControlKind::TextBox,       .top = 2,  .left = 64, .height = 3,  .width = 6,  .tabIndex = 6,  .shown = true,  .background = 3, .foreground = 0, .borderStyle = 1, .refused = kRefusedInEntryBoxes},
            {.index = 10, .name = "Cmdfind",     .kind = ControlKind::CommandButton, .top = 5,  .left = 1,  .height = 3,  .width = 12, .tabIndex = 10, .shown = true,  .caption = "&Find", .background = 1, .foreground = 15},
            {.index = 11, .name = "cmddelentry", .kind = ControlKind::CommandButton, .top = 5,  .left = 15, .height = 3,  .width = 12, .tabIndex = 11, .shown = true,  .caption = "&Delete", .background = 1, .foreground = 15},
            {.index = 12, .name = "File1",       .kind = ControlKind::FileListBox,   .top = 6,  .left = 33, .height = 4,  .width = 15, .tabIndex = 12, .shown = false, .caption = "QUORVEX.LOG", .background = 7, .foreground = 0, .tabStop = false},
            {.index = 13, .name = "txtlptr",     .kind = ControlKind::TextBox,       .top = 8,  .left = 20, .height = 2,  .width = 10, .tabIndex = 13, .shown = false, .background = 7, .foreground = 0, .borderStyle = 0, .tabStop = false},
            {.index = 14, .name = "List2",       .kind = ControlKind::ListBox,       .top = 9,  .left = 43, .height = 13, .width = 21, .tabIndex = 8,  .shown = false, .background = 3, .foreground = 0, .sorted = false},
            {.index = 15, .name = "Label3",      .kind = ControlKind::Label,         .top = 5,  .left = 43, .height = 4,  .width = 21, .tabIndex = 14, .shown = false, .caption = PickListHint(), .background = 3, .foreground = 0, .tabStop = false},
            {.index = 16, .name = "txtpage",     .kind = ControlKind::TextBox,       .top = 8,  .left = 7,  .height = 1,  .width = 12, .tabIndex = 15, .shown = false, .caption = "0", .background = 7, .foreground = 0, .borderStyle = 1, .tabStop = false},
            {.index = 17, .name = "Text6",       .kind = ControlKind::TextBox,       .top = 9,  .left = 7,  .height = 1,  .width = 12, .tabIndex = 16, .shown = false, .caption = "Text6", .background = 7, .foreground = 0, .borderStyle = 1, .tabStop = false},
            {.index = 18, .name = "ctlsearch",   .kind = ControlKind::MenuItem,      .caption = "&Search", .tabStop = false},
            {.index = 19, .name = "ctllog",      .kind = ControlKind::MenuItem,      .caption = "&Log entry", .tabStop = false},
            {.index = 20, .name = "ctlreports",  .kind = ControlKind::MenuItem,      .caption = "&Print reports", .tabStop = false},
            {.index = 21, .name = "ctlabout",    .kind = ControlKind::MenuItem,      .caption = "&About", .tabStop = false},
            {.index = 22, .name = "ctlexit",     .kind = ControlKind::MenuItem,      .caption = "&Exit", .tabStop = false},
            {.index = 23, .name = "Notice",      .kind = ControlKind::Notice,        .top = 9,  .left = 1,  .height = 1,  .width = static_cast<int>(kNoticeWidth), .tabIndex = 17, .shown = false, .background = 3, .foreground = 0, .tabStop = false},
        },
    };
    // clang-format on
}

}  // namespace qx
