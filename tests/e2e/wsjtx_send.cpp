// SPDX-License-Identifier: GPL-3.0-or-later
// Sends WSJT-X datagrams to a UDP port on the loopback, for the end-to-end
// tests: a QSO Logged built by the tests' encoder, a heartbeat, or a flood.
//   wsjtx_send PORT logged CALL EXCHANGE YYYY-MM-DD HH:MM:SS HZ   (time off in UTC)
//   wsjtx_send PORT heartbeat
//   wsjtx_send PORT flood COUNT          COUNT datagrams of every kind, fast
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/wsjtx_encoder.h"

using qx::testing::QsoFields;
using qx::testing::WsjtxWriter;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: wsjtx_send PORT logged CALL EXCHANGE YYYY-MM-DD HH:MM:SS HZ\n"
                 "       wsjtx_send PORT heartbeat | flood COUNT\n");
    return 2;
}

std::string Heartbeat() {
    return WsjtxWriter().Header(0).Text("WSJT-X").U32(3).Text("2.6.1").Text("test").Bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto send = [&](const std::string& bytes) {
        return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                      sizeof to) == static_cast<ssize_t>(bytes.size());
    };
    const std::string what = argv[2];
    if (what == "heartbeat") return send(Heartbeat()) ? 0 : 1;
    if (what == "logged" && argc == 8) {
        QsoFields q;
        q.dxCall = argv[3];
        q.exchangeReceived = argv[4];
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        if (std::sscanf(argv[5], "%d-%d-%d", &year, &month, &day) != 3 ||
            std::sscanf(argv[6], "%d:%d:%d", &hour, &minute, &second) != 3)
            return Usage();
        q.julianDay = qx::testing::JulianDay(year, month, day);
        q.milliseconds = static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 1000);
        q.txFrequencyHz = std::strtoull(argv[7], nullptr, 10);
        return send(qx::testing::QsoLoggedDatagram(q)) ? 0 : 1;
    }
    if (what == "flood" && argc == 4) {
        const long count = std::atol(argv[3]);
        QsoFields q;
        std::string bad = qx::testing::QsoLoggedDatagram(q);
        bad[0] = 0;  // another magic number
        std::string repeat = qx::testing::QsoLoggedDatagram(q);
        for (long i = 0; i < count; ++i) {
            switch (i % 4) {
                case 0: send(Heartbeat()); break;
                case 1: send(bad); break;
                case 2: send(repeat); break;
                default: send(bad.substr(0, 20)); break;
            }
        }
        return 0;
    }
    return Usage();
}
