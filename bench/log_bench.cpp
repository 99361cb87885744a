// SPDX-License-Identifier: GPL-3.0-or-later
// The log on the paths that grow with its size: loading and sorting a large
// log, and recording one contact into it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "core/log_file.h"
#include "core/log_reader.h"
#include "platform/files/text_file.h"

namespace qx {
namespace {

constexpr int kEntries = 100000;

std::string LargeLog() {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kEntries) * 70);
    for (int i = 0; i < kEntries; ++i) {
        // Call signs in no particular order, so that the sort has work to do.
        const int n = (i * 7919) % kEntries;
        bytes +=
            LogEntry(ContactLine("K" + std::to_string(n) + "AB", std::to_string(n % 40) + "A",
                                 "14:05:09 06-24-2023", std::to_string(n % 11) + "0m CW", "Y"));
    }
    return bytes;
}

void BM_ReadLog(benchmark::State& state) {
    const std::string bytes = LargeLog();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLogEntries(bytes).data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond);

void BM_ReadAndSortLog(benchmark::State& state) {
    const std::string bytes = LargeLog();
    for (auto _ : state) {
        std::vector<std::string> entries = ReadLogEntries(bytes);
        std::stable_sort(entries.begin(), entries.end());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadAndSortLog)->Unit(benchmark::kMillisecond);

void BM_AppendToLargeLog(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    if (!AppendDurably(DefaultFileOps(), dir, std::string(kLogFileName), LargeLog()).ok()) {
        state.SkipWithError("cannot write the log");
    }
    LogFile log(dir);
    if (!log.Load().ok()) state.SkipWithError("cannot load the log");
    const std::string line = ContactLine("W1AW", "2A", "14:05:09 06-24-2023", "20m CW", "Y");
    for (auto _ : state) {
        if (!log.Append(line).ok()) state.SkipWithError("append failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AppendToLargeLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
