// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/dupe_notices.h"

namespace qx {

DupeNotices::DupeNotices(Window& form, const DupeIndex& index, NoticeLine& line, std::size_t width)
    : index_(index),
      line_(line),
      width_(width),
      Text1(form.Get<TextBox>("Text1")),
      Text4(form.Get<TextBox>("Text4")) {}

void DupeNotices::Bind() {
    Text1.Change = [this] { Text1_Change(); };
    Text4.Change = [this] { Text4_Change(); };
}

void DupeNotices::Text1_Change() { Refresh(); }
void DupeNotices::Text4_Change() { Refresh(); }

void DupeNotices::Refresh() {
    notice_ = ComposeDupeNotice(index_, Text1.Text(), Text4.Text(), width_);
    Show();
}

void DupeNotices::Say(const std::string& message) {
    message_ = message;
    Show();
}

void DupeNotices::SetStanding(const std::vector<std::string>& conditions) {
    standing_ = conditions;
    Show();
}

// A call typed has the line to itself: its notice, or nothing when it was not
// worked. With the call box empty, a standing condition (the clock) comes
// before the latest message.
void DupeNotices::Show() {
    std::string text;
    bool loud = false;
    if (!CallKey(Text1.Text()).empty()) {
        text = notice_.text;
        loud = notice_.kind == DupeNotice::Kind::dupe;
    } else if (!standing_.empty()) {
        text = standing_.front();
        loud = true;
    } else {
        text = message_;
    }
    if (text.size() > width_) text.resize(width_);
    if (text == shown_ && loud == loud_) return;
    shown_ = text;
    loud_ = loud;
    line_.Set(shown_, loud_);
}

}  // namespace qx
