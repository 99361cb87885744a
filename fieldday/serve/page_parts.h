// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the page's parts, each in a file of its own.
#include <string_view>

namespace qx::fd {

extern const std::string_view kPageHtml;
extern const std::string_view kPageStyle;
extern const std::string_view kPageScript;
extern const std::string_view kPageIcon;

}  // namespace qx::fd
