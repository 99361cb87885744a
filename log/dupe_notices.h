// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice line of log-entry mode while the club (or the own log alone) is
// checked for dupes: after every change of the call box `Text1` and of the
// band/mode box `Text4` the call is looked up (Text1_Change, Text4_Change), and
// the line shows the dupe notice; with no call typed it shows the latest word
// about the club (a station skipped, a conflict copy, the clock), if any.
#include <functional>
#include <string>
#include <vector>

#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/notice_line.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

class DupeNotices {
public:
    // The notice line is `line`, `width` columns wide; a dupe is loud on it.
    DupeNotices(Window& form, const DupeIndex& index, NoticeLine& line, std::size_t width);
    // Attaches Text1_Change and Text4_Change.
    void Bind();

    void Text1_Change();
    void Text4_Change();

    // The club's word for the operator, shown while no call is typed, until
    // the next; standing conditions (the clock), loud, come before it while
    // they hold: given again each time they are checked, none withdraws them.
    void Say(const std::string& message);
    void SetStanding(const std::vector<std::string>& conditions);
    // The index changed: the notice is looked up again.
    void Refresh();

    // What the line shows now, and of which kind.
    const std::string& Shown() const { return shown_; }
    DupeNotice::Kind Kind() const { return notice_.kind; }

private:
    void Show();

    const DupeIndex& index_;
    NoticeLine& line_;
    std::size_t width_;
    TextBox& Text1;
    TextBox& Text4;
    DupeNotice notice_;
    std::string message_;
    std::vector<std::string> standing_;
    std::string shown_;
    bool loud_ = false;
};

}  // namespace qx
