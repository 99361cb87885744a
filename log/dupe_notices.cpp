// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/dupe_notices.h"

namespace qx {

DupeNotices::DupeNotices(MainForm& form, const DupeIndex& index, NoticeLine& line,
                         std::size_t width)
    : index_(index), line_(line), width_(width), Text1(form.Text1), Text4(form.Text4) {}

void DupeNotices::Bind() {
    bound_.push_back(Text1.Change.Listen([this] { Text1_Change(); }));
    bound_.push_back(Text4.Change.Listen([this] { Text4_Change(); }));
}

void DupeNotices::Text1_Change() { Refresh(); }
void DupeNotices::Text4_Change() { Refresh(); }

void DupeNotices::Refresh() {
    notice_ = ComposeDupeNotice(index_, Text1.Text(), Text4.Text(), width_);
    // A contact without a call is no dupe of an empty call box.
    shown_ = CallKey(Text1.Text()).empty() ? std::string() : notice_.text;
    line_.Set(NoticeSlot::call, shown_, notice_.kind == DupeNotice::Kind::dupe);
}

}  // namespace qx
