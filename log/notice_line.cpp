// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/notice_line.h"

namespace qx {
namespace {
constexpr std::uint8_t kLoud = Attr(4, 15);
constexpr std::uint8_t kQuiet = Attr(3, 0);
}  // namespace

void NoticeLine::Set(std::string_view text, bool loud) {
    text_ = std::string(text);
    loud_ = loud;
    Refresh();
}

void NoticeLine::ShowInLogEntryMode(bool logEntryMode) {
    logEntryMode_ = logEntryMode;
    Refresh();
}

void NoticeLine::Refresh() {
    Notice.Show(logEntryMode_ ? text_ : std::string(), loud_ ? kLoud : kQuiet);
}

}  // namespace qx
