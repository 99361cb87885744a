// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/collate.h"

#include <algorithm>

#include "platform/text/cp850.h"

namespace qx {

int Collate(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;  // the same byte is the same letter
        const int x = UpperCase850(static_cast<std::uint8_t>(a[i]));
        const int y = UpperCase850(static_cast<std::uint8_t>(b[i]));
        if (x != y) return x - y;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace qx
