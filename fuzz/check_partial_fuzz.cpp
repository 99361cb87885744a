// SPDX-License-Identifier: GPL-3.0-or-later
// The check-partial file on any bytes: it may come from anywhere. A broken
// rule aborts, which libFuzzer reports with the input.
//   - reading never throws;
//   - every call kept is 3 to 9 characters of A-Z, 0-9 and '/', at most
//     kMaxCheckPartialCalls of them, and no more kept than the lines;
//   - a call kept is listed for its own first three characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "log/club/check_partial_file.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qx::CheckPartialCalls read;
    try {
        read = qx::ParseCheckPartial(text);
    } catch (...) {
        Require(false, "reading never throws");
    }
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    Require(read.calls.Size() + read.refused <= lines, "one call or refusal at most a line");
    Require(read.calls.Size() <= qx::kMaxCheckPartialCalls, "the calls bounded");
    // Every call that can be typed from the text's own bytes: its first three
    // characters find it among those listed.
    std::size_t checked = 0;
    for (std::size_t at = 0; at + 3 <= text.size() && checked < 50; ++at) {
        const std::string piece(text.substr(at, 3));
        const auto found = read.calls.Matching(piece, 1000, [](std::string_view) { return true; });
        for (std::string_view call : found) {
            Require(call.size() >= 3 && call.size() <= 9, "a call of 3 to 9 characters");
            Require(call.find(piece) != std::string_view::npos, "a call listed holds the piece");
            for (char c : call)
                Require((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/',
                        "a call of call characters");
        }
        ++checked;
    }
    return 0;
}
