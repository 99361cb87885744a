// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/entry_checks.h"

#include "core/exchange_check.h"
#include "platform/text/fit_text.h"
#include "platform/text/text.h"

namespace qx {
namespace {

using fd::TypedCall;
using fd::TypedExchange;

// Turns the call and exchange typed into one short notice and keeps it in the notice line's entry
// slot. A change or an Enter in either box updates that box's flag where needed, then the text is
// built again from both boxes. The flag says the operator has left the box, which makes missing
// parts count; emptying the box clears it.
constexpr std::size_t kMostSections = 8;
// The most of the text typed a notice repeats: the boxes are 9 to 11 wide.
constexpr std::size_t kTypedWidth = 16;

std::string Typed(std::string_view text) { return FitEnd(text, kTypedWidth); }

std::string ExchangeText(std::string_view exchange, bool left) {
    const TypedExchange typed = fd::ReadTypedExchange(exchange);
    using Verdict = TypedExchange::Verdict;
    switch (typed.verdict) {
        case Verdict::fine: return {};
        case Verdict::badClass:
            return "class " + Typed(typed.fieldDayClass) + "? a count from 1, then A-F";
        case Verdict::incomplete:
            // Before Enter a missing part only means that typing goes on, so nothing is said.
            if (!left) return {};
            // The class's last character decides: "2" ends in a digit and still lacks its letter,
            // while "2A" lacks only the section.
            if (typed.section.empty())
                return typed.fieldDayClass.back() >= '0' && typed.fieldDayClass.back() <= '9'
                           ? "class " + Typed(typed.fieldDayClass) + "? a count, then A-F"
                           : "exchange " + Typed(typed.fieldDayClass) + ": no section";
            // A section begun but not finished when the box is left is reported like a wrong one,
            // with its nearest names.
            [[fallthrough]];
        case Verdict::badSection: break;
    }
    std::string text = "section " + Typed(typed.section) + "?";
    const auto nearest = fd::NearestSections(typed.section, kMostSections);
    if (nearest.empty()) return text + " no section is near it";
    std::vector<std::string> names(nearest.begin(), nearest.end());
    // The names get the width left after the text and the space added here: "section ONT?" takes
    // 12 characters, so they have kNoticeWidth - 13.
    return text + " " + JoinWithin(names, kNoticeWidth - text.size() - 1, " ");
}

std::string CallText(std::string_view call, bool left) {
    const TypedCall typed = fd::ReadTypedCall(call, left);
    const std::string shown = Typed(TrimTrailingSpaces(call));
    switch (typed.verdict) {
        case TypedCall::Verdict::fine: return {};
        case TypedCall::Verdict::noDigit: return "call " + shown + "? a call sign has a digit";
        case TypedCall::Verdict::badCharacter:
            return "call " + shown + "? no call sign has \"" + std::string(1, typed.character) +
                   "\"";
    }
    return {};
}

}  // namespace

std::string EntryCheckText(std::string_view call, bool callLeft, std::string_view exchange,
                           bool exchangeLeft) {
    // The slot holds one text and the exchange goes first: a problem with the call shows only
    // while the exchange gives none.
    std::string text = ExchangeText(exchange, exchangeLeft);
    return text.empty() ? CallText(call, callLeft) : text;
}

void EntryChecks::Bind() {
    bound_.push_back(Text1.Change.Listen([this] { Text1_Change(); }));
    bound_.push_back(Text2.Change.Listen([this] { Text2_Change(); }));
    bound_.push_back(Text1.KeyPress.Listen([this](std::int16_t& code) { Text1_KeyPress(code); }));
    bound_.push_back(Text2.KeyPress.Listen([this](std::int16_t& code) { Text2_KeyPress(code); }));
}

void EntryChecks::Text1_Change() {
    // An emptied box (the contact recorded) starts the next call afresh.
    if (Text1.Text().empty()) callLeft_ = false;
    Refresh();
}

void EntryChecks::Text2_Change() {
    if (Text2.Text().empty()) exchangeLeft_ = false;
    Refresh();
}

void EntryChecks::Text1_KeyPress(std::int16_t code) {
    if (code != 13) return;
    // Stays set while the text is edited afterwards, so a corrected call is still checked as a
    // finished one until the box is emptied.
    callLeft_ = true;
    Refresh();
}

void EntryChecks::Text2_KeyPress(std::int16_t code) {
    if (code != 13) return;
    exchangeLeft_ = true;
    Refresh();
}

void EntryChecks::Refresh() {
    line_.Set(NoticeSlot::entry,
              EntryCheckText(Text1.Text(), callLeft_, Text2.Text(), exchangeLeft_));
}

}  // namespace qx
