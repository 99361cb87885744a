// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/check_partial_file.h"

#include "core/contact_line.h"
#include "core/worked_contact.h"
#include "platform/text/text.h"

namespace qx {
namespace {

// Cuts the text of a call file into lines, turns each into a key and keeps the keys made up of
// call characters alone. Reading and parsing are separate steps, so a failed read gives its reason
// and no calls.
bool IsCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

}  // namespace

CheckPartialCalls ParseCheckPartial(std::string_view text) {
    CheckPartialCalls read;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline: find then gives npos, the line takes all that is
        // left, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimLeadingSpaces(TrimTrailingSpaces(line));
        if (line.empty() || line.front() == '#') continue;
        const std::string key = CallKey(line);
        bool call = line.size() >= 3 && line.size() <= kCallSignCut && key.size() == line.size();
        for (char c : key) call = call && IsCallCharacter(c);
        if (!call) {
            ++read.refused;
            continue;
        }
        // Tested before adding, so a file that just fills the limit is not marked cut; one with a
        // further valid call is.
        if (read.calls.Size() >= kMaxCheckPartialCalls) {
            read.cut = true;
            break;
        }
        read.calls.Add(key);
    }
    return read;
}

Result<CheckPartialCalls, std::string> ReadCheckPartialFile(const std::string& path, FileOps& ops) {
    auto text = ReadPeerFile(ops, path, ".", kMaxCheckPartialBytes);
    if (!text.ok()) return text.error().reason;
    return ParseCheckPartial(text.value());
}

}  // namespace qx
