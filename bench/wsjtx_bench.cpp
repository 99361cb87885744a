// SPDX-License-Identifier: GPL-3.0-or-later
// WSJT-X's datagrams: the reader and the intake on one datagram, and the
// real socket on the loopback taking a burst of them as the event loop does,
// a few at a time. Items per second is datagrams per second; the figure to
// hold against is a flood of 10,000 a second.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include "log/wsjtx/wsjtx_intake.h"
#include "log/wsjtx/wsjtx_listener.h"
#include "tests/support/wsjtx_encoder.h"

namespace qx::wsjtx {
namespace {

const in_addr kLoopback{htonl(INADDR_LOOPBACK)};

void BM_WsjtxTakeQsoLogged(benchmark::State& state) {
    const std::string bytes = testing::QsoLoggedDatagram(testing::QsoFields{});
    RepeatFilter repeats;
    for (auto _ : state) benchmark::DoNotOptimize(TakeDatagram(bytes, kLoopback, true, repeats));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WsjtxTakeQsoLogged);

void BM_WsjtxTakeRefused(benchmark::State& state) {
    std::string bytes = testing::QsoLoggedDatagram(testing::QsoFields{});
    bytes.resize(bytes.size() - 1);  // the last length runs past the end
    RepeatFilter repeats;
    for (auto _ : state) benchmark::DoNotOptimize(TakeDatagram(bytes, kLoopback, true, repeats));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WsjtxTakeRefused);

// 64 datagrams sent, then received 16 at a time and taken.
void BM_WsjtxReceiveBurst(benchmark::State& state) {
    auto opened = UdpListener::Open(ParseListenAddress("127.0.0.1:0").value());
    if (!opened.ok()) {
        state.SkipWithError(opened.error().Describe().c_str());
        return;
    }
    UdpListener& listener = opened.value();
    const int out = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(listener.BoundPort());
    to.sin_addr = kLoopback;
    const std::string bytes = testing::QsoLoggedDatagram(testing::QsoFields{});
    RepeatFilter repeats;
    std::size_t taken = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            sendto(out, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        while (listener.Receive(16, [&](const Arrival& a) {
            benchmark::DoNotOptimize(TakeDatagram(a.bytes, a.from.sin_addr, a.heard, repeats));
            ++taken;
        }) > 0) {
        }
    }
    close(out);
    state.SetItemsProcessed(static_cast<std::int64_t>(taken));
}
BENCHMARK(BM_WsjtxReceiveBurst);

}  // namespace
}  // namespace qx::wsjtx
