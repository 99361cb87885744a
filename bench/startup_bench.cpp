// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program over a large log, as bench/run.sh measures it:
//
//   quorvex_startup_bench generate N FILE [SEED [same-call]]
//       writes a log of N realistic contacts: random call signs and Field Day
//       exchanges, time stamps that move on through the weekend, the 44
//       band/modes, each entry '"' + 65-character line + '"' CR LF. With
//       "same-call" every contact has the call W1AW, so the lines sort on
//       what follows the call.
//   quorvex_startup_bench start DIR
//       starts the program over DIR/quorvex.log, headless, up to its first
//       screen, and ends: the process run bench/run.sh times against sort -f.
//   quorvex_startup_bench measure DIR PRINTER_FILE
//       starts the program over DIR/quorvex.log and prints, one "key value"
//       a line: resident memory after loading, the CPU time of recording one
//       contact (Cmdrec_Click) and of a Find that matches nothing (medians),
//       the wall time of a Delete from its Yes to done and, after each, of its
//       floor (the bytes of the log less a line written to a new file,
//       flushed, renamed, the directory flushed; medians), and the wall
//       and CPU time of the whole report printed to PRINTER_FILE (no report
//       when PRINTER_FILE is "-"). Recorded
//       contacts are appended to DIR/quorvex.log, deleted ones leave it.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/floor_steps.h"
#include "core/band_modes.h"
#include "core/contact_line.h"
#include "core/log_file.h"
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/text_box.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/paged_device.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

constexpr int kTimedRuns = 21;
constexpr int kDeleteRuns = 11;

int Usage() {
    std::fputs(
        "usage: quorvex_startup_bench generate N FILE [SEED [same-call]]\n"
        "       quorvex_startup_bench start DIR\n"
        "       quorvex_startup_bench measure DIR PRINTER_FILE\n",
        stderr);
    return 2;
}

// Call signs as the bands hear them: a US, Canadian or DX prefix, a digit
// and a suffix of one to three letters. None begins with Z, so a Z call is
// never found.
std::string CallSign(std::mt19937_64& rng) {
    static constexpr const char* kPrefixes[] = {
        "K",  "W",  "N",  "AA", "AB", "AC", "AD", "AE", "AF", "AG", "KA", "KB", "KC", "KD", "KE",
        "KF", "KG", "KI", "KJ", "KK", "WA", "WB", "WD", "VE", "VA", "VY", "XE", "KH", "KL", "KP"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string call = kPrefixes[pick(std::size(kPrefixes))];
    call += static_cast<char>('0' + pick(10));
    for (int i = 1 + pick(3); i > 0; --i) call += static_cast<char>('A' + pick(26));
    return call;
}

// The Field Day exchange: transmitters and class, then the section.
std::string Exchange(std::mt19937_64& rng) {
    static constexpr const char* kSections[] = {
        "CT", "EMA", "ME",  "NH",  "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ", "SNJ", "WNY",
        "DE", "EPA", "MDC", "WPA", "AL",  "GA",  "KY",  "NC",  "NFL", "SC",  "SFL", "TN",
        "VA", "AR",  "LA",  "MS",  "NM",  "NTX", "OK",  "STX", "WTX", "EB",  "LAX", "ORG",
        "SB", "SCV", "SDG", "SF",  "SJV", "SV",  "PAC", "AZ",  "EWA", "ID",  "MT",  "NV",
        "OR", "UT",  "WWA", "WY",  "AK",  "MI",  "OH",  "WV",  "IL",  "IN",  "WI",  "CO",
        "IA", "KS",  "MN",  "MO",  "NE",  "ND",  "SD",  "ONE", "GTA", "QC"};
    const int transmitters = 1 + static_cast<int>(rng() % 20);
    const char category = "ABCDEF"[rng() % 6];
    return std::to_string(transmitters) + category + " " + kSections[rng() % std::size(kSections)];
}

int Generate(long count, const std::string& path, std::uint64_t seed, bool sameCall) {
    std::mt19937_64 rng(seed);
    std::ofstream out(path, std::ios::binary);
    // 27 hours from 18:00 on the Saturday, spread evenly over the contacts.
    const long span = 27L * 3600;
    for (long i = 0; i < count; ++i) {
        const long at = 18L * 3600 + span * i / std::max(count, 1L);
        const long day = at / 86400, second = at % 86400;
        char stamp[48];
        std::snprintf(stamp, sizeof stamp, "%02ld:%02ld:%02ld 06-%02ld-2025", second / 3600,
                      second / 60 % 60, second % 60, 28 + day);
        const std::string& band = BandModeTable()[rng() % BandModeTable().size()];
        out << LogEntry(ContactLine(sameCall ? std::string("W1AW") : CallSign(rng), Exchange(rng),
                                    stamp, band, rng() % 10 < 8 ? "Y" : "N"));
    }
    return out ? 0 : 1;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A field of /proc/self/status in KiB: VmRSS now, VmHWM its peak.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field + ":") return (status >> value) ? value : 0;
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program over one directory's log, headless, up to its first screen.
struct LoadedProgram {
    explicit LoadedProgram(const std::string& dir, PrinterDevice& device)
        : book(dir), printer(device), program(backend, clock, printer, book) {
        std::filesystem::current_path(dir);
        program.Start();
        program.Kit().Render();
    }

    HeadlessBackend backend;
    FakeClock clock;
    Logbook book;
    LinePrinter printer;
    Program program;
};

// The median CPU time of `runs` calls of `step`, each after its `prepare`.
double MedianCpu(int runs, const std::function<void()>& prepare,
                 const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = CpuSeconds();
        step();
        times.push_back(CpuSeconds() - start);
    }
    return Median(times);
}

int Measure(const std::string& dir, const std::string& printerFile) {
    if (printerFile != "-") std::ofstream(printerFile, std::ios::trunc).flush();
    // The report a page at a time, as the program prints it.
    PagedDevice device(
        std::make_unique<DevicePrinter>(printerFile == "-" ? "/dev/null" : printerFile));
    LoadedProgram p(dir, device);
    Program& program = p.program;
    Window& main = program.Main();
    std::printf("contacts %d\n", main.Get<ListBox>("List1").ListCount());
    std::printf("rss_kib %ld\n", StatusKiB("VmRSS"));
    std::printf("hwm_kib %ld\n", StatusKiB("VmHWM"));

    // Modal boxes (the not-found advisory, the report's questions) are
    // answered from the script; Enter closes anything else.
    p.backend.SetFallback([] { return std::optional<Event>(Event::Of(Key::Enter)); });

    std::mt19937_64 rng(7);
    CommandButton& record = main.Get<CommandButton>("Cmdrec");
    const double recordCpu = MedianCpu(
        kTimedRuns,
        [&] {
            main.Get<TextBox>("Text1").SetText(CallSign(rng));
            main.Get<TextBox>("Text2").SetText(Exchange(rng));
            main.Get<TextBox>("Text3").SetText("12:00:00 06-29-2025");
            main.Get<TextBox>("Text4").SetText("20m CW");
            main.Get<TextBox>("Text5").SetText("Y");
        },
        [&] { record.Press(); });
    std::printf("record_cpu_us %.1f\n", recordCpu * 1e6);

    program.ctlsearch_Click();
    CommandButton& find = main.Get<CommandButton>("Cmdfind");
    const double findCpu = MedianCpu(
        kTimedRuns, [&] { main.Get<TextBox>("Text1").SetText("ZZ9ZZZ"); }, [&] { find.Press(); });
    std::printf("find_cpu_us %.1f\n", findCpu * 1e6);

    ListBox& list = main.Get<ListBox>("List1");
    CommandButton& remove = main.Get<CommandButton>("cmddelentry");
    std::vector<double> deletes, floors;
    for (int i = 0; i < kDeleteRuns && list.ListCount() > 0; ++i) {
        list.SetListIndex(list.ListCount() / 2);
        p.backend.Type("y");
        const double start = WallSeconds();
        remove.Press();
        deletes.push_back(WallSeconds() - start);
        // The floor right after, on the same disk: the bytes the log now
        // holds less one line.
        const std::string bytes = bench::ReadWhole(p.book.File().Path().c_str());
        floors.push_back(bench::RewriteFloorSeconds(
            std::string_view(bytes).substr(std::min(bytes.find('\n') + 1, bytes.size())),
            dir + "/floor.out"));
    }
    std::printf("delete_wall_ms %.2f\n", Median(deletes) * 1e3);
    std::printf("delete_floor_ms %.2f\n", Median(floors) * 1e3);

    if (printerFile == "-") return 0;
    p.backend.Type("K9STN\ry");
    const double wall = WallSeconds(), cpu = CpuSeconds();
    main.Get<MenuItem>("ctlreports").Choose();
    std::printf("report_wall_ms %.1f\n", (WallSeconds() - wall) * 1e3);
    std::printf("report_cpu_ms %.1f\n", (CpuSeconds() - cpu) * 1e3);
    std::printf("report_bytes %ju\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(printerFile)));
    return 0;
}

int Start(const std::string& dir) {
    DevicePrinter device("/dev/null");
    LoadedProgram p(dir, device);
    return p.program.Main().Get<ListBox>("List1").ListCount() >= 0 ? 0 : 1;
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "generate" && argc >= 4 && argc <= 6 &&
            (argc < 6 || std::string(argv[5]) == "same-call"))
            return qx::Generate(std::atol(argv[2]), argv[3],
                                argc >= 5 ? std::strtoull(argv[4], nullptr, 10) : 1, argc == 6);
        if (command == "start" && argc == 3) return qx::Start(argv[2]);
        if (command == "measure" && argc == 4) return qx::Measure(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvex_startup_bench: %s\n", e.what());
        return 1;
    }
    return qx::Usage();
}
