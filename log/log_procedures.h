// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log operations as the main window's procedures use them: composing the
// contact line from the entry boxes; the log itself is the logbook's.
#include <string>

#include "log/logbook.h"
#include "platform/forms/text_box.h"

namespace qx {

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

}  // namespace qx
