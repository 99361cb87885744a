// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON string literals for the JSON that quorvex-fd writes: the text is the
// log's code page 850 and is written as UTF-8, with quotes, backslashes and
// control characters escaped, so the literal never spans a line.
#include <string>
#include <string_view>

namespace qx::fd {

std::string JsonString(std::string_view cp850);

}  // namespace qx::fd
