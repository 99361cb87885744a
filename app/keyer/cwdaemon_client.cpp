// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/cwdaemon_client.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace qx {

std::optional<CwdaemonAddress> ParseCwdaemonChoice(std::string_view text) {
    constexpr std::string_view kName = "cwdaemon";
    if (text == kName) return CwdaemonAddress{};
    if (!text.starts_with(kName) || text.size() <= kName.size() || text[kName.size()] != ':')
        return std::nullopt;
    const std::string_view rest = text.substr(kName.size() + 1);
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view host = rest.substr(0, colon), digits = rest.substr(colon + 1);
    for (const char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return std::nullopt;
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
        return std::nullopt;
    return CwdaemonAddress{std::string(host), port};
}

CwdaemonClient::CwdaemonClient(CwdaemonAddress address) : address_(std::move(address)) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address_.port);
    if (const int status = ::getaddrinfo(address_.host.c_str(), port.c_str(), &hints, &found)) {
        openFault_ = ::gai_strerror(status);
        return;
    }
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd_ >= 0 && ::connect(fd_, a->ai_addr, a->ai_addrlen) != 0) {
            openFault_ = std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
        }
    }
    ::freeaddrinfo(found);
}

CwdaemonClient::~CwdaemonClient() {
    if (fd_ < 0) return;
    // What is still being sent stops with the program.
    (void)Abort();
    ::close(fd_);
}

std::string CwdaemonClient::Name() const {
    return "cwdaemon " + address_.host + ":" + std::to_string(address_.port);
}

std::optional<std::string> CwdaemonClient::Datagram(std::string_view bytes) {
    if (fd_ < 0) return "Cannot reach " + Name() + ": " + openFault_;
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0) return std::nullopt;
    const std::string fault = "Cannot reach " + Name() + ": " + std::strerror(errno);
    // The refusal the kernel kept was an earlier datagram's: this one still
    // goes, to a daemon that may be back, and the notice names the one that
    // was not there.
    if (errno == ECONNREFUSED) (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return fault;
}

std::optional<std::string> CwdaemonClient::Send(const std::string& text) { return Datagram(text); }

std::optional<std::string> CwdaemonClient::Abort() {
    return Datagram(
        "\x1b"
        "4");
}

std::optional<std::string> CwdaemonClient::SetSpeed(int wpm) {
    return Datagram(
        "\x1b"
        "2" +
        std::to_string(wpm));
}

}  // namespace qx
