// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/request_head.h"

#include <algorithm>
#include <cctype>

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

namespace {

bool NamesField(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

}  // namespace

std::string WithoutRangeFields(std::string_view head) {
    std::string kept;
    kept.reserve(head.size());
    bool dropping = false;
    bool first = true;  // the request line is never a field
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        const std::string_view line =
            head.substr(0, end == std::string_view::npos ? head.size() : end + 1);
        head.remove_prefix(line.size());
        const bool continues = !first && (line[0] == ' ' || line[0] == '\t');
        if (!continues)
            dropping = !first && (NamesField(line, "range") || NamesField(line, "if-range"));
        if (!dropping) kept += line;
        first = false;
    }
    return kept;
}

}  // namespace qx::fd
