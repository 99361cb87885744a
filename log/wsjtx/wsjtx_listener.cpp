// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "log/wsjtx/wsjtx_datagram.h"

namespace qx::wsjtx {
namespace {

// Opens a non-blocking IPv4 UDP socket on a parsed address and hands over what arrives.
// ParseListenAddress makes the address, Open binds it and joins it when it is a group, and Receive
// reads each datagram into one reused buffer before calling back. The listener owns its
// descriptor, and -1 marks one that has been moved away. Failures come back as values: a text from
// the parser, the step and errno from Open.
bool IsLoopback(in_addr address) { return (ntohl(address.s_addr) >> 24) == 127; }

// Joins the group on each interface up with an IPv4 address and multicast on,
// and on the loopback, which carries the group between the programs of this
// machine though Linux leaves its multicast flag off. True when any joined.
bool JoinEverywhere(int fd, in_addr group) {
    ifaddrs* list = nullptr;
    bool joined = false;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
            // An interface without an address is listed with a null pointer, so that is tested
            // before the family.
            if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
            if ((i->ifa_flags & IFF_UP) == 0 ||
                (i->ifa_flags & (IFF_MULTICAST | IFF_LOOPBACK)) == 0)
                continue;
            ip_mreq request{};
            request.imr_multiaddr = group;
            request.imr_interface = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
            // A refusal does not end the loop: an interface with two IPv4 addresses is listed
            // twice, and its second join fails as the group is already joined there.
            if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0)
                joined = true;
        }
        freeifaddrs(list);
    }
    // Lets the system choose the interface, also when the list could not be had. This call is the
    // last to fail, so its errno is the one Open reports.
    if (!joined) {
        ip_mreq request{};
        request.imr_multiaddr = group;
        request.imr_interface.s_addr = htonl(INADDR_ANY);
        joined = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0;
    }
    return joined;
}

}  // namespace

std::string ListenError::Describe() const {
    return "WSJT-X's address " + where.Text() + " cannot be listened on (" + step +
           "): " + std::strerror(error);
}

std::string ListenError::Notice() const {
    std::string why;
    if (error == EADDRINUSE)
        why = "port " + std::to_string(where.port) + " in use";
    else if (error == EADDRNOTAVAIL)
        why = where.Text().substr(0, where.Text().rfind(':')) + " not here";
    else if (step == "join the group")
        why = "group not joined";
    else
        why = std::strerror(error);
    return "WSJT-X NOT heard: " + why;
}

bool ListenAddress::Multicast() const { return IN_MULTICAST(ntohl(address.s_addr)); }
bool ListenAddress::Loopback() const { return IsLoopback(address); }

std::string ListenAddress::Text() const {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text) + ":" + std::to_string(port);
}

Result<ListenAddress, std::string> ParseListenAddress(std::string_view text) {
    // Set first because "localhost" and a port alone skip inet_pton and keep this address.
    ListenAddress where;
    where.address.s_addr = htonl(INADDR_LOOPBACK);
    std::string_view portText = text;
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        const std::string host(text.substr(0, colon));
        portText = text.substr(colon + 1);
        if (host != "localhost" && inet_pton(AF_INET, host.c_str(), &where.address) != 1)
            return std::string("\"" + host + "\" is not an IPv4 address such as 127.0.0.1");
    } else if (text.find('.') != std::string_view::npos || text == "localhost") {
        const std::string host(text);
        if (host != "localhost" && inet_pton(AF_INET, host.c_str(), &where.address) != 1)
            return std::string("\"" + host + "\" is not an IPv4 address such as 127.0.0.1");
        return where;
    }
    unsigned port = 0;
    // from_chars takes no sign or leading space and stops at the first non-digit, so "22x" fails
    // the test of the end. "65536" parses and fails the range test.
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
        port > 65535)
        return std::string("\"" + std::string(portText) + "\" is not a port from 0 to 65535");
    where.port = static_cast<std::uint16_t>(port);
    return where;
}

Result<UdpListener, ListenError> UdpListener::Open(const ListenAddress& where) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return ListenError{where, "socket", errno};
    // Owns the descriptor from here on, so each failed return below closes it. The error is built
    // before that close, which keeps errno intact.
    UdpListener listener(fd, where);
    if (where.Multicast()) {
        // Other programs may listen to the same group on the same port.
        const int on = 1;
        // Must precede bind, which is where a port already taken is refused.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(where.port);
    address.sin_addr = where.address;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return ListenError{where, "bind", errno};
    if (where.Multicast() && !JoinEverywhere(fd, where.address))
        return ListenError{where, "join the group", errno};
    return listener;
}

// The extra byte lets an oversized datagram reach ReadDatagram as 65,537 bytes, one over its
// limit, instead of being cut to a size it would accept.
UdpListener::UdpListener(int fd, ListenAddress where)
    : fd_(fd), where_(where), buffer_(kMaxDatagram + 1, '\0') {}

UdpListener::UdpListener(UdpListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), where_(other.where_), buffer_(std::move(other.buffer_)) {}

UdpListener& UdpListener::operator=(UdpListener&& other) noexcept {
    if (this != &other) {
        // Closed before the other's descriptor replaces it, or this socket would leak.
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        where_ = other.where_;
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

UdpListener::~UdpListener() {
    if (fd_ >= 0) close(fd_);
}

std::uint16_t UdpListener::BoundPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // Asks the socket, since for port 0 the system picks the number at bind.
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return where_.port;
    return ntohs(address.sin_port);
}

std::size_t UdpListener::Receive(std::size_t most,
                                 const std::function<void(const Arrival&)>& take) {
    std::size_t received = 0;
    while (received < most) {
        Arrival arrival;
        socklen_t fromSize = sizeof arrival.from;
        // MSG_TRUNC makes the result the datagram's real length even when the buffer held less, so
        // the view below is limited to the buffer's size.
        const ssize_t size = recvfrom(fd_, buffer_.data(), buffer_.size(), MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&arrival.from), &fromSize);
        if (size < 0) {
            if (errno == EINTR) continue;
            break;  // nothing waiting (EAGAIN), or an error the next datagram may not have
        }
        // Counts senders not heard as well, so a flood of them still uses up the allowance.
        ++received;
        arrival.size = static_cast<std::size_t>(size);
        arrival.bytes = std::string_view(buffer_.data(), std::min(arrival.size, buffer_.size()));
        arrival.heard = !where_.Loopback() || IsLoopback(arrival.from.sin_addr);
        // The bytes lie in the shared buffer and the next read overwrites them, so the callback
        // must copy what it keeps.
        take(arrival);
    }
    return received;
}

}  // namespace qx::wsjtx
