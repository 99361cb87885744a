// SPDX-License-Identifier: GPL-3.0-or-later
// Key echo in the Call box of the whole program while the keyer works: with
// nothing being sent, with a CW message just handed to cwdaemon (a UDP
// socket of the benchmark's own on the loopback) and on the notice line, and
// with a voice message playing into ALSA's null device from the player's
// thread. Each iteration is two keys (a letter and Backspace) and the redraw
// of the whole window, as BM_KeyPressAndRedraw.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/forms/text_box.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

// A minute of silence: 8 kHz, mono, 8 bits.
std::string SilentWav() {
    const auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t bytes = 8000 * 60;
    return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(bytes, 4) + std::string(bytes, '\x80');
}

void BM_KeyEchoWhileTheKeyerSends(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) return state.SkipWithError("no temporary directory");
    std::ofstream(dir + "/cq.wav", std::ios::binary) << SilentWav();

    const int daemon = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    (void)::bind(daemon, reinterpret_cast<sockaddr*>(&address), size);
    (void)::getsockname(daemon, reinterpret_cast<sockaddr*>(&address), &size);

    HeadlessBackend backend;
    FakeClock clock;
    FakePrinterDevice device;
    LinePrinter printer(device);
    Logbook book(dir);
    {
        Program program(backend, clock, printer, book);
        program.Start();
        KeyerSetup setup{.keyer = "cwdaemon:127.0.0.1:" + std::to_string(ntohs(address.sin_port)),
                         .speed = 25,
                         .enterSends = false,
                         .soundDevice = "null",
                         .messages = {},
                         .station = {.myCall = "W1AW",
                                     .call = "",
                                     .stationClass = "3A",
                                     .section = "CT",
                                     .operatorCall = ""},
                         .folder = dir};
        setup.messages.voice[0] = "cq.wav";
        program.StartKeyer(setup);
        Toolkit& kit = program.Kit();
        TextBox& text1 = program.Main().Get<TextBox>("Text1");
        TextBox& text4 = program.Main().Get<TextBox>("Text4");
        text1.SetFocus();
        text1.SetText("K1ABC");
        const long sending = state.range(0);
        text4.SetText(sending == 2 ? "20m SSB" : "20m CW");
        if (sending != 0) kit.Dispatch(Event::Of(Key::F1));
        for (auto _ : state) {
            kit.Dispatch(Event::Char('a'));
            kit.Dispatch(Event::Of(Key::Backspace));
            benchmark::DoNotOptimize(kit.Render());
        }
        const bool stillSending = program.Keyer()->Sending();
        state.SetLabel(sending == 0   ? "nothing sent"
                       : sending == 1 ? "a CW message in flight"
                                      : "a voice message playing");
        if (sending != 0 && !stillSending) state.SkipWithError("the message ended before the keys");
    }
    ::close(daemon);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_KeyEchoWhileTheKeyerSends)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
