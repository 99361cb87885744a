// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard's request-head scan on any bytes, the only part of a request
// our code reads before the HTTP library does. A broken rule aborts, which
// libFuzzer reports with the input.
//   - a complete head is at most the limit long and ends with an empty line,
//     and no shorter prefix of it is complete;
//   - what is neither complete nor too large is shorter than the limit;
//   - bytes received later never change a verdict of complete or too large;
//   - a complete head without its Range fields is still one whole head, no
//     longer, and taking them out again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fieldday/serve/request_head.h"
#include "fuzz/require.h"

namespace {

using qx::fd::HeadScan;
using qx::fd::ScanRequestHead;
using qx::fd::WithoutRangeFields;

using qx::fuzzing::Require;

bool EndsWithEmptyLine(std::string_view head) {
    return head.ends_with("\r\n\r\n") || head.ends_with("\n\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks a small limit, so that the fuzzer reaches it.
    const std::size_t limit = 1 + data[0] % 64;
    const std::string_view received(reinterpret_cast<const char*>(data) + 1, size - 1);
    const HeadScan scan = ScanRequestHead(received, limit);
    const HeadScan later = ScanRequestHead(std::string(received) + "\r\n\r\nmore", limit);
    switch (scan.state) {
        case HeadScan::State::complete: {
            Require(scan.length <= limit && scan.length <= received.size(),
                    "a head within the limit");
            const std::string_view head = received.substr(0, scan.length);
            Require(EndsWithEmptyLine(head), "a head ends with an empty line");
            Require(ScanRequestHead(head.substr(0, head.size() - 1), limit).state !=
                        HeadScan::State::complete,
                    "the first empty line ends the head");
            Require(later.state == scan.state && later.length == scan.length,
                    "more bytes leave a complete head as it was");
            const std::string kept = WithoutRangeFields(head);
            const HeadScan keptScan = ScanRequestHead(kept, limit);
            Require(kept.size() <= head.size() && keptScan.state == HeadScan::State::complete &&
                        keptScan.length == kept.size(),
                    "a head without its ranges is one whole head");
            Require(WithoutRangeFields(kept) == kept, "ranges are taken out at once");
            break;
        }
        case HeadScan::State::tooLarge:
            Require(received.size() >= limit, "too large only at the limit");
            Require(later.state == HeadScan::State::tooLarge,
                    "more bytes leave a large head large");
            break;
        case HeadScan::State::incomplete:
            Require(received.size() < limit, "an incomplete head is under the limit");
            break;
    }
    return 0;
}
