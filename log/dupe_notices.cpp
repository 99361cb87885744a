// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/dupe_notices.h"

#include "platform/text/fit_text.h"

namespace qx {

DupeNotices::DupeNotices(MainForm& form, const DupeIndex& index, NoticeLine& line,
                         std::size_t width)
    : index_(index),
      line_(line),
      width_(width),
      Text1(form.Text1),
      Text2(form.Text2),
      Text4(form.Text4) {}

void DupeNotices::Bind() {
    bound_.push_back(Text1.Change.Listen([this] { Text1_Change(); }));
    // After the entry's own Text1_KeyPress, which moves the focus.
    bound_.push_back(Text1.KeyPress.Listen([this](std::int16_t& code) { Text1_KeyPress(code); }));
    bound_.push_back(Text4.Change.Listen([this] { Text4_Change(); }));
}

void DupeNotices::Text1_Change() { Refresh(); }
void DupeNotices::Text4_Change() { Refresh(); }

void DupeNotices::Text1_KeyPress(std::int16_t code) {
    if (code != 13 || !fillExchange_ || !Text2.HasFocus() || !Text2.Text().empty()) return;
    if (history_.exchange.empty()) return;
    Text2.SetText(history_.exchange);
    Text2.SelectAll();
}

void DupeNotices::Refresh() {
    const std::string* corrected = corrected_ ? corrected_() : nullptr;
    const std::optional<LeftOut> leftOut =
        corrected ? std::optional<LeftOut>(LeftOut{own_, *corrected}) : std::nullopt;
    const std::vector<DupeHit> hits = LocalHits(index_, Text1.Text(), leftOut);
    notice_ = ComposeDupeNotice(index_, hits, Text1.Text(), Text4.Text(), width_);
    // A contact without a call is no dupe of an empty call box.
    const std::string call = CallKey(Text1.Text());
    shown_ = call.empty() ? std::string() : notice_.text;
    history_ = shown_.empty() ? CallHistory{} : ComposeCallHistory(index_, hits, call, width_);
    // "K1ABC worked ..." becomes "K1ABC sent 2A CT (b), worked ...".
    if (notice_.kind == DupeNotice::Kind::otherBandModes && !history_.text.empty() &&
        shown_.starts_with(call + " "))
        shown_ = FitEnd(history_.text + ", " + shown_.substr(call.size() + 1), width_);
    // A call not worked yet: the club's calls that hold it.
    if (notice_.kind == DupeNotice::Kind::none && call.size() >= 3)
        shown_ = ComposePartialList(index_, call, width_, &file_);
    line_.Set(NoticeSlot::call, shown_, notice_.kind == DupeNotice::Kind::dupe);
}

}  // namespace qx
