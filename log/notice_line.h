// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice line of log-entry mode: the control `Notice`, one row in free
// cells of the main window (under the Record button, left of the pick list and
// its hint, over none of the controls). Empty, it is not shown and the screen
// is as without it. A loud notice (a dupe) is bright white on red, a quieter
// one in the window's colours. Search mode hides it; back in log-entry mode it
// shows again. Text is code page 850, cut to the row's width.
#include <string>
#include <string_view>

#include "platform/forms/notice.h"
#include "platform/forms/window.h"

namespace qx {

class NoticeLine {
public:
    explicit NoticeLine(Window& form) : Notice(form.Get<qx::Notice>("Notice")) {}

    void Set(std::string_view text, bool loud);
    void Clear() { Set("", false); }
    const std::string& Text() const { return text_; }
    bool Loud() const { return loud_; }
    // Called by the mode procedures: shown in log-entry mode only.
    void ShowInLogEntryMode(bool logEntryMode);

private:
    void Refresh();

    qx::Notice& Notice;
    std::string text_;
    bool loud_ = false;
    bool logEntryMode_ = true;
};

}  // namespace qx
