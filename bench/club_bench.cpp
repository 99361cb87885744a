// SPDX-License-Identifier: GPL-3.0-or-later
// The club's dupe index at Field Day scale: 20 stations of 50,000 contacts
// each. The lookup runs at every key that changes the call box; replacing a
// station runs whenever its log arrives anew from the club folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "log/club/check_partial_file.h"
#include "log/club/club.h"
#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/entry_checks.h"

namespace qx {
namespace {

constexpr int kStations = 20;
constexpr int kContacts = 50000;

std::vector<std::string> StationLines(int station) {
    std::vector<std::string> lines;
    lines.reserve(kContacts);
    const auto& table = BandModeTable();
    for (int i = 0; i < kContacts; ++i) {
        // Calls shared between stations, as in a real field: many dupes.
        const int n = (i * 7919 + station * 104729) % 200000;
        lines.push_back(ContactLine("K" + std::to_string(n) + "AB", "3A CT", "14:05:09 06-27-2026",
                                    table[static_cast<std::size_t>(n) % table.size()], "Y"));
    }
    return lines;
}

const DupeIndex& FullIndex() {
    static const DupeIndex index = [] {
        DupeIndex built;
        for (int s = 0; s < kStations; ++s) {
            const std::vector<std::string> lines = StationLines(s);
            built.Replace(built.Station("s" + std::to_string(s)),
                          std::vector<std::string_view>(lines.begin(), lines.end()));
        }
        return built;
    }();
    return index;
}

// One key in the call box a turn: the dupe notice, then `also` with the call.
template <class Also>
void TypeCalls(benchmark::State& state, Also also) {
    const DupeIndex& index = FullIndex();
    int i = 0;
    for (auto _ : state) {
        const std::string call = "K" + std::to_string((i++ * 31) % 200000) + "AB";
        benchmark::DoNotOptimize(ComposeDupeNotice(index, call, "20m CW", 78));
        also(call);
    }
}

void BM_DupeLookup(benchmark::State& state) {
    TypeCalls(state, [](const std::string&) {});
}
BENCHMARK(BM_DupeLookup)->Unit(benchmark::kMicrosecond);

// The same with the entry check beside the dupe notice: both run at each
// change of the box.
void BM_CallKeyChecked(benchmark::State& state) {
    TypeCalls(state, [](const std::string& call) {
        benchmark::DoNotOptimize(EntryCheckText(call, false, "", false));
    });
}
BENCHMARK(BM_CallKeyChecked)->Unit(benchmark::kMicrosecond);

// One key in the exchange box: the check as typed, the worst of it a section
// that cannot be, with the nearest sections looked for.
void BM_ExchangeKeyChecked(benchmark::State& state) {
    const char* typed[] = {"3", "3A", "3A O", "3A ON", "3A ONT", "3A XQZ", "3A CT", "3G"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            EntryCheckText("K1ABC", true, typed[i++ % std::size(typed)], false));
}
BENCHMARK(BM_ExchangeKeyChecked)->Unit(benchmark::kMicrosecond);

// One key in the call box with the partial call's list: the dupe notice
// finds nothing for a part of a call, and the list of the club's calls that
// hold it is composed. The parts typed run from 3 characters of a call's
// start to pieces of its middle held by a tenth of the 200,000 calls ("7AB").
void BM_PartialCallKey(benchmark::State& state) {
    const DupeIndex& index = FullIndex();
    // A check-partial file of 40,000 calls, some the club's, most not.
    std::string text = "# check partial\n";
    for (int n = 0; n < 40000; ++n)
        text += (n % 4 == 0 ? "K" + std::to_string(n * 5) + "AB" : "W" + std::to_string(n) + "XY") +
                "\n";
    const CheckPartialCalls file = ParseCheckPartial(text);
    int i = 0;
    for (auto _ : state) {
        const std::string call = "K" + std::to_string((i * 31) % 200000) + "AB";
        const std::size_t length = 3 + static_cast<std::size_t>(i % 4);
        const std::string typed =
            i % 5 == 4 ? call.substr(call.size() - 3) : call.substr(0, length);
        ++i;
        benchmark::DoNotOptimize(ComposeDupeNotice(index, typed, "20m CW", 78));
        benchmark::DoNotOptimize(ComposePartialList(index, typed, 72, &file.calls));
    }
}
BENCHMARK(BM_PartialCallKey)->Unit(benchmark::kMicrosecond);

void BM_ReplaceOneStation(benchmark::State& state) {
    DupeIndex index = FullIndex();
    const std::vector<std::string> lines = StationLines(3);
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    for (auto _ : state) index.Replace(3, views);
}
BENCHMARK(BM_ReplaceOneStation)->Unit(benchmark::kMillisecond);

// The start in a club folder: every station's log read from disk into the index.
void BM_ReadClubFolder(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quorvex-club-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    for (int s = 0; s < kStations; ++s) {
        const std::string folder = dir + "/s" + std::to_string(s);
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/quorvex.log", std::ios::binary);
        for (const std::string& line : StationLines(s)) out << LogEntry(line);
    }
    std::filesystem::create_directories(dir + "/own");
    for (auto _ : state) {
        Club club(dir, dir + "/own", "own");
        club.Start();
        benchmark::DoNotOptimize(club.Index().StationCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadClubFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
