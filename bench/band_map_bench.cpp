// SPDX-License-Identifier: GPL-3.0-or-later
// Key echo in the Call box of the whole program in a club folder while
// another station's mark arrives every second with a new band/mode (written
// atomically from a thread, as Syncthing puts it in place), against the same
// with no mark arriving. Each iteration is two keys (a letter and Backspace)
// and the redraw of the whole window, as BM_KeyEchoWhileTheKeyerSends; the
// club folder's watch is handed to the program whenever it is readable, as
// its event loop does.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/club_session.h"
#include "app/program.h"
#include "log/club/station_mark.h"
#include "platform/forms/text_box.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

void BM_KeyEchoWhileMarksArrive(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string club = (fs::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    if (::mkdtemp(club.data()) == nullptr) return state.SkipWithError("no temporary directory");
    fs::create_directories(club + "/a");
    fs::create_directories(club + "/b");
    const fs::path before = fs::current_path();
    fs::current_path(club + "/a");

    std::atomic<bool> done = false;
    std::thread marks;
    {
        auto opened = ClubSession::Open({.club = "..", .laptop = "a"});
        if (!opened) {
            fs::current_path(before);
            return state.SkipWithError(opened.error().c_str());
        }
        std::unique_ptr<ClubSession> session = std::move(opened.value());
        HeadlessBackend backend;
        FakeClock clock;
        FakePrinterDevice device;
        LinePrinter printer(device);
        Logbook book(".");
        Program program(backend, clock, printer, book);
        program.Start();
        session->Attach(program.Kit(), program.Form(), program.Book(), program.Notice());
        Toolkit& kit = program.Kit();
        program.Main().Get<TextBox>("Text4").SetText("20m CW");
        TextBox& text1 = program.Main().Get<TextBox>("Text1");
        text1.SetFocus();
        text1.SetText("K1ABC");
        std::atomic<long> written = 0;
        if (state.range(0) != 0)
            marks = std::thread([&] {
                StationMark mark;
                mark.laptop = "b";
                mark.claim = 1;
                for (long i = 0; !done; ++i) {
                    const std::int64_t now = WallClockSeconds();
                    mark.clock = now;
                    mark.bandMode = i % 2 ? "40m SSB" : "20m CW";
                    mark.bandModeSince = now;
                    if (WriteStationMark(club + "/b", mark)) ++written;
                    for (int tick = 0; tick < 100 && !done; ++tick)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        long handed = 0;
        for (auto _ : state) {
            kit.Dispatch(Event::Char('a'));
            kit.Dispatch(Event::Of(Key::Backspace));
            benchmark::DoNotOptimize(kit.Render());
            pollfd watch{.fd = session->WatchFd(), .events = POLLIN, .revents = 0};
            if (watch.fd >= 0 && ::poll(&watch, 1, 0) == 1) {
                kit.Dispatch(Event::ReadableOn(watch.fd));
                ++handed;
            }
        }
        done = true;
        if (marks.joinable()) marks.join();
        state.counters["marks"] = static_cast<double>(written);
        state.counters["watch"] = static_cast<double>(handed);
        state.SetLabel(state.range(0) ? "a mark every second" : "no mark arriving");
    }
    fs::current_path(before);
    std::error_code ignored;
    fs::remove_all(club, ignored);
}
BENCHMARK(BM_KeyEchoWhileMarksArrive)->Arg(0)->Arg(1)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
