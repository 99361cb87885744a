// SPDX-License-Identifier: GPL-3.0-or-later
// A small program for event_sources_test.sh: the toolkit on the terminal
// backend with two outside sources and a timer. Each line written to the FIFO
// named by the first argument shows as "line: TEXT"; a thread that waits for
// the word "thread" in such a line answers through an eventfd, shown as
// "thread: N"; a timer every 100 ms counts "ticks: N". Ctrl-C ends it.
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/forms/label.h"
#include "platform/forms/toolkit.h"
#include "platform/terminal/terminal_backend.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fifo = ::open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fifo < 0 || wake < 0) return 1;
    qx::TerminalBackend terminal("Sources");
    qx::Toolkit kit(terminal, "Sources");
    qx::WindowDef def{.name = "W", .caption = "Event sources demo", .height = 10, .width = 60};
    for (int i = 0; i < 3; ++i)
        def.controls.push_back({.index = i + 1,
                                .name = "L" + std::to_string(i),
                                .kind = qx::ControlKind::Label,
                                .top = i,
                                .width = 50,
                                .caption = "-",
                                .tabStop = false});
    qx::Window& w = kit.Create(def);
    kit.SetMainWindow(w);
    const auto show = [&](int row, const std::string& text) {
        w.Get<qx::Label>("L" + std::to_string(row)).SetCaption(text);
    };
    std::atomic<bool> threadAsked = false;
    std::thread helper([&] {
        while (!threadAsked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    });
    kit.AddSource(fifo, [&] {
        char bytes[256];
        const ssize_t n = ::read(fifo, bytes, sizeof bytes);
        if (n <= 0) return;
        std::string line(bytes, static_cast<std::size_t>(n));
        while (!line.empty() && line.back() == '\n') line.pop_back();
        show(0, "line: " + line);
        if (line == "thread") threadAsked = true;
    });
    int answers = 0;
    kit.AddSource(wake, [&] {
        std::uint64_t count = 0;
        if (::read(wake, &count, sizeof count) == sizeof count)
            show(1, "thread: " + std::to_string(++answers));
    });
    int ticks = 0;
    kit.AddTimer(std::chrono::milliseconds(100),
                 [&] { show(2, "ticks: " + std::to_string(++ticks)); });
    kit.Show(w);
    kit.Run();
    threadAsked = true;
    helper.join();
    return 0;
}
