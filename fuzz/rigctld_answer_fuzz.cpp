// SPDX-License-Identifier: GPL-3.0-or-later
// A rigctld's answer read from any bytes, as the radio module reads what a
// daemon sends. A broken rule aborts, which libFuzzer reports with the input.
//   - a complete answer has exactly the lines asked for, each printable, and
//     came from no more than the limit's bytes;
//   - a refusal carries a negative code;
//   - an incomplete answer is shorter than the limit, and more bytes never
//     make a complete, refused or garbled answer something else, except a
//     complete one that more bytes make garbled (they were never asked for).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/rig/rig_rigctld.h"
#include "fuzz/require.h"

namespace {

using qx::kRigctldAnswerLimit;
using qx::ReadRigctldAnswer;
using qx::RigctldAnswer;

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t lines = 1 + data[0] % 3;
    const std::string_view received(reinterpret_cast<const char*>(data) + 1, size - 1);
    const RigctldAnswer answer = ReadRigctldAnswer(received, lines);
    const RigctldAnswer later = ReadRigctldAnswer(std::string(received) + "x\n", lines);
    using State = RigctldAnswer::State;
    switch (answer.state) {
        case State::complete:
            Require(answer.lines.size() == lines, "the lines asked for");
            Require(received.size() <= kRigctldAnswerLimit, "within the limit");
            for (const std::string& line : answer.lines)
                for (const char c : line) Require(c >= ' ' && c <= '~', "printable lines");
            Require(later.state == State::garbled, "more than asked is garbled");
            break;
        case State::refused:
            Require(answer.code < 0, "a refusal's code is negative");
            Require(later.state == State::garbled, "more than the refusal is garbled");
            break;
        case State::garbled: Require(later.state == State::garbled, "garbled stays garbled"); break;
        case State::incomplete:
            Require(received.size() < kRigctldAnswerLimit, "incomplete under the limit");
            Require(answer.lines.empty(), "no lines before the answer is whole");
            break;
    }
    return 0;
}
