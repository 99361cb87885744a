// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// rigctld's own text protocol, spoken by the radio module itself rather
// than through Hamlib's network model, so that every answer is read bounded
// in size and in time: a daemon that never ends an answer, or says more
// than it was asked, is a garbled reply after at most kRigctldAnswerLimit
// bytes, never a loop. "f" asks the frequency (one line, in Hz), "m" the mode
// (two lines: Hamlib's name of the mode, the passband in Hz), "\chk_vfo"
// whether the daemon wants a VFO named in them ("1": "f currVFO"); a refusal
// is one line "RPRT n" with Hamlib's error code n. A command that sets ("b
// TEXT" sends Morse, "\stop_morse", "L KEYSPD n", "T 1" keys the PTT) is
// answered by "RPRT 0" alone when done.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The longest whole answer taken from a daemon: a few short lines.
inline constexpr std::size_t kRigctldAnswerLimit = 256;

struct RigctldAnswer {
    enum class State { incomplete, complete, refused, garbled } state = State::incomplete;
    std::vector<std::string> lines{};  // complete: the answer's lines, without their ends
    int code = 0;                      // refused: Hamlib's error code, negative
};

// What `received` holds as the answer of `lines` lines (0: a command that
// sets, complete with no lines on "RPRT 0"): pure. Bytes beyond
// the answer, an answer over the limit, a byte that is not printable ASCII
// or an RPRT line that is no number make it garbled.
RigctldAnswer ReadRigctldAnswer(std::string_view received, std::size_t lines);

// The frequency line as Hz (digits, an optional fraction); false when it is
// not one.
bool RigctldFrequency(std::string_view line, double& hz);
// The mode line as Hamlib names a mode (capitals, digits, '-'), up to 15
// characters; false when it is not one.
bool RigctldMode(std::string_view line);

// How a call on the link ended.
struct RigctldResult {
    enum class State { ok, unreachable, silent, garbled, refused } state = State::ok;
    int code = 0;  // refused: the RPRT's code
};

// One connection to a daemon at "HOST:PORT" ("[v6]:PORT"). Each call waits
// at most `timeout`: unreachable is a daemon that cannot be reached or hung
// up, silent one that did not answer in time. Its socket's receive buffer
// is small, so a daemon that keeps sending is held back by the kernel.
class RigctldLink {
public:
    explicit RigctldLink(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    ~RigctldLink();
    RigctldLink(const RigctldLink&) = delete;
    RigctldLink& operator=(const RigctldLink&) = delete;

    RigctldResult Open(const std::string& address);
    // Sends `command` and reads its answer of `lines` lines into `answer`.
    // Garbled too when the daemon sent anything unasked before it.
    RigctldResult Ask(std::string_view command, std::size_t lines,
                      std::vector<std::string>& answer);

private:
    const std::chrono::milliseconds timeout_;
    int fd_ = -1;
};

}  // namespace qx
