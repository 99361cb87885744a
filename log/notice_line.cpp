// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/notice_line.h"

#include "platform/text/fit_text.h"

namespace qx {
namespace {
constexpr std::uint8_t kLoud = Attr(4, 15);
constexpr std::uint8_t kQuiet = Attr(3, 0);
}  // namespace

void NoticeLine::Set(NoticeSlot slot, std::string_view text, bool loud) {
    Said& said = slots_[static_cast<std::size_t>(slot)];
    if (text.empty()) loud = false;
    // A text standing already is not drawn again (a flood of one bad datagram).
    if (said.text == text && said.loud == loud) return;
    said.text = std::string(text);
    said.loud = loud;
    Refresh();
}

void NoticeLine::ClearIfQuiet(NoticeSlot slot) {
    if (!slots_[static_cast<std::size_t>(slot)].loud) Clear(slot);
}

void NoticeLine::ShowInLogEntryMode(bool logEntryMode) {
    logEntryMode_ = logEntryMode;
    Refresh();
}

const NoticeLine::Said& NoticeLine::Shown() const {
    const Said& event = slots_[static_cast<std::size_t>(NoticeSlot::event)];
    const Said& call = slots_[static_cast<std::size_t>(NoticeSlot::call)];
    const Said& entry = slots_[static_cast<std::size_t>(NoticeSlot::entry)];
    if (!call.loud && !entry.text.empty()) return entry;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (slot == static_cast<std::size_t>(NoticeSlot::radioProblem) && event.loud) return event;
        if (!slots_[slot].text.empty()) return slots_[slot];
    }
    return slots_.back();
}

void NoticeLine::Refresh() {
    const Said& shown = Shown();
    Notice.Show(logEntryMode_ ? FitMiddle(shown.text, kNoticeWidth) : std::string(),
                shown.loud ? kLoud : kQuiet);
}

}  // namespace qx
