// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What sends the CW messages: a cwdaemon on the network or the radio's own
// keyer through Hamlib. A call only hands the request on (a datagram, a
// command for the radio's thread) and never waits for the sending.
#include <optional>
#include <string>

namespace qx {

inline constexpr int kSlowestWpm = 4;
inline constexpr int kFastestWpm = 60;
inline constexpr int kStartWpm = 25;

class Keyer {
public:
    virtual ~Keyer() = default;
    // Each returns why the request could not be handed on, or nothing.
    virtual std::optional<std::string> Send(const std::string& text) = 0;
    virtual std::optional<std::string> Abort() = 0;
    virtual std::optional<std::string> SetSpeed(int wpm) = 0;
};

}  // namespace qx
