// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cwdaemon on the network, spoken to in its UDP protocol: a datagram of
// text is sent in Morse; Escape requests set the speed (ESC 2 WPM) and abort
// what is being sent (ESC 4). cwdaemon keys the PTT around a message itself.
// Nothing is read back: a daemon that is not there shows as the refusal of a
// later datagram (the port-unreachable the kernel reports on a connected
// socket).
#include <optional>
#include <string>
#include <string_view>

#include "app/keyer/keyer.h"

namespace qx {

inline constexpr int kCwdaemonPort = 6789;

struct CwdaemonAddress {
    std::string host = "127.0.0.1";
    int port = kCwdaemonPort;
};

// The address of "cwdaemon" (127.0.0.1:6789) or "cwdaemon:HOST:PORT"; nothing
// for any other text.
std::optional<CwdaemonAddress> ParseCwdaemonChoice(std::string_view text);

class CwdaemonClient : public Keyer {
public:
    explicit CwdaemonClient(CwdaemonAddress address);
    ~CwdaemonClient() override;
    CwdaemonClient(const CwdaemonClient&) = delete;
    CwdaemonClient& operator=(const CwdaemonClient&) = delete;

    std::optional<std::string> Send(const std::string& text) override;
    std::optional<std::string> Abort() override;
    std::optional<std::string> SetSpeed(int wpm) override;

    // "cwdaemon HOST:PORT", as the notices name it.
    std::string Name() const;

private:
    std::optional<std::string> Datagram(std::string_view bytes);

    CwdaemonAddress address_;
    int fd_ = -1;
    std::string openFault_;
};

}  // namespace qx
