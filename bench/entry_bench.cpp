// SPDX-License-Identifier: GPL-3.0-or-later
// Contact entry and search on a log of 100,000 contacts, through the main
// window's own procedures on the headless backend: recording one contact
// (the durable append and the sorted insert), and a Find that matches
// nothing, which scans every line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "core/contact_line.h"
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

constexpr int kContacts = 100000;

// The program in a fresh directory under `parent` whose log holds kContacts
// entries, loaded into the contact list.
class LargeLog {
public:
    explicit LargeLog(const std::filesystem::path& parent) {
        std::string dir = (parent / "quorvex-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) return;
        dir_ = dir;
        {
            std::ofstream out(dir_ / "quorvex.log", std::ios::binary);
            for (int i = 0; i < kContacts; ++i) {
                const int n = (i * 7919) % kContacts;  // call signs in no particular order
                out << LogEntry(ContactLine("K" + std::to_string(n) + "AB", "2A",
                                            "14:05:09 06-24-2023", "20m CW", "Y"));
            }
        }
        // The file list box sees the directory that is current at start-up.
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        book_ = std::make_unique<Logbook>(dir_.string());
        program_ = std::make_unique<Program>(backend_, clock_, printer_, *book_);
        program_->Start();
        std::filesystem::current_path(old);
    }
    ~LargeLog() {
        program_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    bool Ready() const { return program_ && List1().ListCount() == kContacts; }
    template <class T>
    T& Get(const char* name) const {
        return program_->Main().Get<T>(name);
    }
    const ListBox& List1() const { return Get<ListBox>("List1"); }
    HeadlessBackend& Backend() { return backend_; }

private:
    std::filesystem::path dir_;
    HeadlessBackend backend_;
    FakeClock clock_;
    FakePrinterDevice device_;
    LinePrinter printer_{device_};
    std::unique_ptr<Logbook> book_;
    std::unique_ptr<Program> program_;
};

// Arg 0: the log in the system's temporary directory (the append waits for
// the disk); arg 1: in /dev/shm, where it does not, leaving the list's work.
std::filesystem::path Parent(const benchmark::State& state) {
    return state.range(0) == 0 ? std::filesystem::temp_directory_path()
                               : std::filesystem::path("/dev/shm");
}

void BM_RecordContactInto100k(benchmark::State& state) {
    LargeLog log(Parent(state));
    if (!log.Ready()) return state.SkipWithError("cannot prepare the log");
    auto& Cmdrec = log.Get<CommandButton>("Cmdrec");
    int i = 0;
    for (auto _ : state) {
        // Call signs from the middle of the list's order.
        log.Get<TextBox>("Text1").SetText("K5" + std::to_string(i++));
        log.Get<TextBox>("Text2").SetText("2A");
        log.Get<TextBox>("Text3").SetText("14:05:09 06-24-2023");
        log.Get<TextBox>("Text5").SetText("Y");
        Cmdrec.Click();
    }
    if (log.List1().ListCount() != kContacts + i) state.SkipWithError("a contact was not recorded");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordContactInto100k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FindNotFoundIn100k(benchmark::State& state) {
    LargeLog log(std::filesystem::temp_directory_path());
    if (!log.Ready()) return state.SkipWithError("cannot prepare the log");
    log.Backend().SetFallback([] { return std::optional<Event>(Event::Of(Key::Enter)); });
    log.Get<TextBox>("Text1").SetText("ZZ9ZZ");
    auto& Cmdfind = log.Get<CommandButton>("Cmdfind");
    for (auto _ : state) Cmdfind.Click();
    if (log.List1().ListIndex() != kContacts - 1)
        state.SkipWithError("the scan did not reach the last line");
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_FindNotFoundIn100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
