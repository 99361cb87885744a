// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/request_head.h"

#include <algorithm>

namespace qx::fd {

HeadScan ScanRequestHead(std::string_view received, std::size_t limit) {
    const std::string_view window = received.substr(0, limit);
    std::size_t end = std::string_view::npos;
    for (std::string_view blank : {std::string_view("\r\n\r\n"), std::string_view("\n\n")}) {
        const std::size_t at = window.find(blank);
        if (at != std::string_view::npos) end = std::min(end, at + blank.size());
    }
    if (end != std::string_view::npos) return {HeadScan::State::complete, end};
    if (received.size() >= limit) return {HeadScan::State::tooLarge, 0};
    return {};
}

}  // namespace qx::fd
