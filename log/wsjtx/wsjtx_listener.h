// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The UDP socket WSJT-X's datagrams arrive on: "[ADDR:]PORT", an IPv4 address
// (127.0.0.1 when left out; "localhost" is that too) and a port (2237 when
// left out, WSJT-X's own default). A multicast group address (224.0.0.0 to
// 239.255.255.255) joins that group on every interface that can receive it.
//
// Who is heard: on a loopback address only datagrams from this machine's
// loopback; on another address of this machine, or 0.0.0.0, whoever can reach
// it; on a multicast group, every member sending to it.
//
// The socket never blocks: the event loop waits for `Fd()` to be readable and
// then calls `Receive`, which takes at most the datagrams it is allowed and
// returns, so that a flood cannot keep the keys waiting; what the kernel's
// receive buffer cannot hold is dropped there, so memory stays bounded.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"

namespace qx::wsjtx {

inline constexpr std::uint16_t kDefaultPort = 2237;

struct ListenAddress {
    in_addr address{};
    std::uint16_t port = kDefaultPort;
    bool Multicast() const;
    bool Loopback() const;
    // "127.0.0.1:2237".
    std::string Text() const;
};

// The address from "[ADDR:]PORT" ("2237", "127.0.0.1:2237", "239.255.0.1:2237",
// "192.168.1.5", "localhost:2238"), or what is wrong with the text.
Result<ListenAddress, std::string> ParseListenAddress(std::string_view text);

// One datagram as it arrived: its bytes (cut to the buffer's 64 KiB + 1, its
// real size in `size`) and where it came from.
struct Arrival {
    std::string_view bytes;
    std::size_t size = 0;
    sockaddr_in from{};
    bool heard = true;  // false when the sender is not one this address hears
};

// Why the address cannot be listened on.
struct ListenError {
    ListenAddress where;
    std::string step;  // "socket", "bind", "join the group"
    int error = 0;     // errno

    // "WSJT-X's address 127.0.0.1:2237 cannot be listened on (bind): Address
    // already in use".
    std::string Describe() const;
    // The same within the notice line: "WSJT-X NOT heard: port 2237
    // in use".
    std::string Notice() const;
};

class UdpListener {
public:
    // Binds and joins.
    static Result<UdpListener, ListenError> Open(const ListenAddress& where);

    UdpListener(UdpListener&& other) noexcept;
    UdpListener& operator=(UdpListener&& other) noexcept;
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;
    ~UdpListener();

    int Fd() const { return fd_; }
    const ListenAddress& Address() const { return where_; }
    // The port bound, which is the one asked for unless that was 0.
    std::uint16_t BoundPort() const;

    // Hands each datagram waiting, at most `most` of them, to `take`, and
    // returns how many there were. Never waits.
    std::size_t Receive(std::size_t most, const std::function<void(const Arrival&)>& take);

private:
    UdpListener(int fd, ListenAddress where);
    int fd_ = -1;
    ListenAddress where_;
    std::string buffer_;
};

}  // namespace qx::wsjtx
