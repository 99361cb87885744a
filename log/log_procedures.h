// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log operations as the main window's procedures use them: composing the
// contact line from the entry boxes; the log itself is the logbook's.
#include <optional>
#include <string>
#include <string_view>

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

// The texts of the entry boxes that compose `line` again: the call sign, the
// exchange and the band/mode without their padding, the stamp and the QSL
// answer as they are. Only a line with the normal 19-character stamp at its
// column, followed by its gap, splits; any other shape gives nothing.
struct EntryTexts {
    std::string callSign;
    std::string exchange;
    std::string stamp;
    std::string bandMode;
    std::string qsl;
};
std::optional<EntryTexts> SplitContactLine(std::string_view line);

}  // namespace qx
