// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quorvex_form.h"

namespace qx {
namespace {

constexpr const char* kAboutText =
    "Quorvex logs the contacts of an amateur-radio Field Day station: call sign, exchange, time, "
    "band and mode, in a plain text log file. It is written and looked after by the Quorvex "
    "project.";
// The postal block is laid out in rows of 34 with runs of blanks.
constexpr const char* kPostalBlock =
    "The Quorvex project               "
    "Problems and wishes go to the     "
    "project's issue tracker.          "
    "Contacts are kept in quorvex.log, "
    "in the directory of each start.";

}  // namespace

WindowDef QxaboutWindow() {
    // clang-format off
    return WindowDef{
        .name = "Qxabout",
        .caption = "About Quorvex...",
        .top = 3, .left = 13, .height = 16, .width = 53,
        .borderStyle = 1,
        .background = 3, .foreground = 3,
        .controls = {
            {.index = 1,  .name = "Label1",      .kind = ControlKind::Label,         .top = 1,  .left = 4,  .height = 1,  .width = 44, .tabIndex = 0,  .shown = true,  .caption = "Tevrin's Quorvex System - a Field Day logger", .background = 3, .foreground = 0, .tabStop = false},
            {.index = 2,  .name = "Label2",      .kind = ControlKind::Label,         .top = 3,  .left = 1,  .height = 5,  .width = 49, .tabIndex = 1,  .shown = true,  .caption = kAboutText, .background = 3, .foreground = 0, .tabStop = false},
            {.index = 3,  .name = "Label3",      .kind = ControlKind::Label,         .top = 8,  .left = 1,  .height = 6,  .width = 34, .tabIndex = 2,  .shown = true,  .caption = kPostalBlock, .background = 3, .foreground = 0, .tabStop = false},
            {.index = 4,  .name = "Command1",    .kind = ControlKind::CommandButton, .top = 9,  .left = 39, .height = 3,  .width = 10, .tabIndex = 3,  .shown = true,  .caption = "&Exit", .background = 1, .foreground = 15},
        },
    };
    // clang-format on
}

}  // namespace qx
