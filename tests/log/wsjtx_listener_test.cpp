// SPDX-License-Identifier: GPL-3.0-or-later
// The listening address as written, and the real UDP socket on the loopback:
// datagrams in, never waiting, at most as many as asked for at a time.
#include "log/wsjtx/wsjtx_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qx::wsjtx {
namespace {

TEST(WsjtxListenAddress, ParsesAddressAndPort) {
    struct Case {
        const char* text;
        const char* expected;  // Text(), or nullptr for an error
    };
    const Case cases[] = {
        {"2237", "127.0.0.1:2237"},
        {"2238", "127.0.0.1:2238"},
        {"127.0.0.1:2237", "127.0.0.1:2237"},
        {"localhost:5000", "127.0.0.1:5000"},
        {"239.255.0.1:2237", "239.255.0.1:2237"},
        {"192.168.1.5", "192.168.1.5:2237"},
        {"0.0.0.0:2237", "0.0.0.0:2237"},
        {"", nullptr},
        {"65536", nullptr},
        {"22a7", nullptr},
        {"-1", nullptr},
        {"host.example:2237", nullptr},
        {"127.0.0.1:", nullptr},
        {"::1", nullptr},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseListenAddress(c.text);
        if (c.expected == nullptr) {
            EXPECT_FALSE(parsed.ok()) << c.text;
            if (!parsed.ok()) {
                EXPECT_FALSE(parsed.error().empty());
            }
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value().Text(), c.expected);
    }
    EXPECT_TRUE(ParseListenAddress("239.255.0.1:2237").value().Multicast());
    EXPECT_FALSE(ParseListenAddress("127.0.0.1:2237").value().Multicast());
    EXPECT_TRUE(ParseListenAddress("127.0.0.2:2237").value().Loopback());
}

class Sender {
public:
    Sender() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~Sender() { close(fd_); }
    // Multicast goes out on the loopback, as WSJT-X sends it when its
    // outgoing interface is the loopback.
    void SendOutOnLoopback() {
        in_addr loopback{};
        loopback.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback), 0);
    }
    void Send(const std::string& to, std::uint16_t port, std::string_view bytes) {
        const int error = TrySend(to, port, bytes);
        ASSERT_EQ(error, 0) << std::strerror(error);
    }
    // 0 when the datagram went out whole, else errno.
    int TrySend(const std::string& to, std::uint16_t port, std::string_view bytes) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, to.c_str(), &address.sin_addr);
        const ssize_t sent = sendto(fd_, bytes.data(), bytes.size(), 0,
                                    reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent < 0) return errno;
        return sent == static_cast<ssize_t>(bytes.size()) ? 0 : EMSGSIZE;
    }

private:
    int fd_;
};

UdpListener OpenOn(const char* address) {
    auto opened = UdpListener::Open(ParseListenAddress(address).value());
    if (!opened.ok()) throw std::runtime_error(opened.error().Describe());
    return std::move(opened.value());
}

TEST(WsjtxListener, HandsOverDatagramsWithoutWaiting) {
    UdpListener listener = OpenOn("127.0.0.1:0");
    const std::uint16_t port = listener.BoundPort();
    std::vector<std::string> got;
    auto take = [&](const Arrival& a) {
        EXPECT_TRUE(a.heard);
        EXPECT_EQ(a.size, a.bytes.size());
        got.emplace_back(a.bytes);
    };
    EXPECT_EQ(listener.Receive(10, take), 0u);  // nothing there: back at once
    Sender sender;
    for (const char* bytes : {"one", "two", "three"}) sender.Send("127.0.0.1", port, bytes);
    // Datagrams on the loopback are there once sent.
    EXPECT_EQ(listener.Receive(2, take), 2u);
    EXPECT_EQ(listener.Receive(10, take), 1u);
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three"}));
    // A datagram of 65,507 bytes, the most IPv4 carries, comes whole.
    sender.Send("127.0.0.1", port, std::string(65'507, 'x'));
    EXPECT_EQ(listener.Receive(1, take), 1u);
    EXPECT_EQ(got.back().size(), 65'507u);
}

TEST(WsjtxListener, APortInUseIsNamedInTheError) {
    UdpListener first = OpenOn("127.0.0.1:0");
    const auto again = UdpListener::Open(
        ParseListenAddress("127.0.0.1:" + std::to_string(first.BoundPort())).value());
    ASSERT_FALSE(again.ok());
    const std::string port = std::to_string(first.BoundPort());
    EXPECT_EQ(again.error().Describe(),
              "WSJT-X's address 127.0.0.1:" + port +
                  " cannot be listened on (bind): Address already in use");
    EXPECT_EQ(again.error().Notice(), "WSJT-X NOT heard: port " + port + " in use");
    // An address this machine does not have.
    const auto elsewhere = UdpListener::Open(ParseListenAddress("192.0.2.1:0").value());
    ASSERT_FALSE(elsewhere.ok());
    EXPECT_EQ(elsewhere.error().Notice(), "WSJT-X NOT heard: 192.0.2.1 not here");
}

TEST(WsjtxListener, JoinsAMulticastGroup) {
    auto opened = UdpListener::Open(ParseListenAddress("239.255.77.1:0").value());
    if (!opened.ok())
        GTEST_SKIP() << "no interface here takes multicast: " << opened.error().Describe();
    UdpListener& listener = opened.value();
    Sender sender;
    // The group's datagrams reach us where this machine routes multicast; a
    // laptop with only the loopback has no route for them.
    if (const int error = sender.TrySend("239.255.77.1", listener.BoundPort(), "group");
        error == ENETUNREACH)
        GTEST_SKIP() << "no route for multicast here: " << std::strerror(error);
    else
        ASSERT_EQ(error, 0) << std::strerror(error);
    usleep(50'000);
    std::string got;
    listener.Receive(1, [&](const Arrival& a) {
        EXPECT_TRUE(a.heard);
        got = a.bytes;
    });
    if (got.empty()) GTEST_SKIP() << "multicast does not loop back on this machine";
    EXPECT_EQ(got, "group");
}

TEST(WsjtxListener, HearsAGroupSentToOnTheLoopback) {
    // The loopback has no multicast flag on Linux, yet it carries a group's
    // datagrams between the programs of this machine.
    auto opened = UdpListener::Open(ParseListenAddress("239.255.77.2:0").value());
    ASSERT_TRUE(opened.ok()) << opened.error().Describe();
    UdpListener& listener = opened.value();
    Sender sender;
    sender.SendOutOnLoopback();
    sender.Send("239.255.77.2", listener.BoundPort(), "on the loopback");
    usleep(50'000);
    std::string got;
    listener.Receive(1, [&](const Arrival& a) { got = a.bytes; });
    EXPECT_EQ(got, "on the loopback");
}

}  // namespace
}  // namespace qx::wsjtx
