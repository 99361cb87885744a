// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The call's notice on the notice line while the club (or the own log alone)
// is checked for dupes: after every change of the call box `Text1` and of the
// band/mode box `Text4` the call is looked up (Text1_Change, Text4_Change), and
// the line's call slot holds the dupe notice while a call is typed; with the
// call box empty the slot is empty and the line shows what else there is.
#include <string>
#include <vector>

#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/main_form.h"
#include "log/notice_line.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

class DupeNotices {
public:
    // The notice line is `line`, `width` columns wide; a dupe is loud on it.
    DupeNotices(MainForm& form, const DupeIndex& index, NoticeLine& line, std::size_t width);
    // Adds Text1_Change and Text4_Change to the boxes' listeners.
    void Bind();

    void Text1_Change();
    void Text4_Change();

    // The index changed: the notice is looked up again.
    void Refresh();

    // The call's notice now, and of which kind.
    const std::string& Shown() const { return shown_; }
    DupeNotice::Kind Kind() const { return notice_.kind; }

private:
    const DupeIndex& index_;
    NoticeLine& line_;
    std::size_t width_;
    TextBox& Text1;
    TextBox& Text4;
    DupeNotice notice_;
    std::string shown_;
    std::vector<Listening> bound_;
};

}  // namespace qx
