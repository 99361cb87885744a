// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/serve.h"

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>

#include "fieldday/conflict_copies.h"
#include "fieldday/serve/board.h"
#include "fieldday/serve/live_feed.h"
#include "fieldday/serve/log_sources.h"
#include "fieldday/serve/log_watch.h"
#include "fieldday/serve/server.h"

namespace qx::fd {
namespace {

using std::chrono::milliseconds;

// A burst of writes (a Delete, Syncthing's copy) settles before the logs are
// read again; the page still shows the change well within two seconds.
constexpr milliseconds kSettle{150};
constexpr int kSettleRounds = 4;

LogWatch* gWatch = nullptr;

extern "C" void OnStopSignal(int) {
    if (gWatch) gWatch->Stop();
}

// The band map is looked at again this often: the stations' marks change and
// age without any log changing.
constexpr milliseconds kBandMapLook{5'000};

// The board published last: what it said, and the band map it showed.
struct Published {
    std::vector<std::string> problems;
    std::string bandMap;
};

date::sys_seconds Now() {
    return date::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The band map of the marks beside `logs` as they lie now.
std::vector<BandMapRow> BandMapNow(const std::vector<std::string>& logs) {
    return ReadBandMap(logs, Now().time_since_epoch().count());
}

void Publish(LiveFeed& feed, const LoadedEntry& loaded, std::vector<std::string> problems,
             std::vector<BandMapRow> bandMap, Published& last) {
    BoardInput input{.entry = &loaded.entry,
                     .score = &loaded.score,
                     .station = loaded.station ? &*loaded.station : nullptr,
                     .problems = std::move(problems),
                     .bandMap = std::move(bandMap),
                     .now = Now()};
    last.bandMap = BandMapJson(input.bandMap);
    feed.Publish(BoardJson(input), ScoreJson(loaded.score));
    last.problems = std::move(input.problems);
}

}  // namespace

ListenAddress ParseListen(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    const auto bad = [&] {
        return ServeError("--listen " + text +
                          ": give ADDRESS:PORT, e.g. 127.0.0.1:8073, or 0.0.0.0:8073 for the LAN");
    };
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) throw bad();
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') throw bad();
        host = host.substr(1, host.size() - 2);
    }
    const std::string digits = text.substr(colon + 1);
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        throw bad();
    const int port = std::stoi(digits);
    if (port > 65535) throw bad();
    return {.host = host, .port = port};
}

int RunServe(const ServeOptions& options) {
    const ListenAddress address = ParseListen(options.listen);
    LiveFeed feed;
    // The HTTP module is loaded before the logs are read: one that is missing
    // ends the command at once.
    ScoreboardServer server(feed);
    LogWatch watch;
    LogSources sources = FindLogSources(options.logs);
    // Watching starts before the first reading, so no change falls between.
    watch.Follow(PlanWatch(sources, options.stationFile));
    LoadedEntry shown = options.load(sources.logs);
    Published last;
    Publish(feed, shown, ConflictCopyProblems(FindConflictCopies(sources.logs)),
            BandMapNow(sources.logs), last);

    const int port = server.Bind(address.host, address.port);
    const bool v6 = address.host.find(':') != std::string::npos;
    std::fprintf(stderr, "quorvex-fd: the scoreboard is at http://%s%s%s:%d/ (Ctrl-C ends it)\n",
                 v6 ? "[" : "", address.host.c_str(), v6 ? "]" : "", port);

    gWatch = &watch;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::thread http([&] { server.Run(); });
    for (;;) {
        const LogWatch::Wake wake = watch.Wait(kBandMapLook);
        if (wake == LogWatch::Wake::stopped) break;
        if (wake == LogWatch::Wake::timeout) {
            // The figures again only when the band map changed.
            std::vector<BandMapRow> bandMap = BandMapNow(sources.logs);
            if (BandMapJson(bandMap) != last.bandMap)
                Publish(feed, shown, last.problems, std::move(bandMap), last);
            continue;
        }
        for (int round = 0; round < kSettleRounds; ++round)
            if (watch.Wait(kSettle) != LogWatch::Wake::change) break;
        // Nothing may leave this loop but a stop: the server's thread still runs.
        try {
            sources = FindLogSources(options.logs);
            watch.Follow(PlanWatch(sources, options.stationFile));
            shown = options.load(sources.logs);
            Publish(feed, shown, ConflictCopyProblems(FindConflictCopies(sources.logs)),
                    BandMapNow(sources.logs), last);
            // The reading's threads leave their freed memory in their arenas;
            // a server that runs for a day gives it back.
            malloc_trim(0);
        } catch (const std::exception& e) {
            Publish(feed, shown,
                    {std::string(e.what()) + " (the figures are those of the last good reading)"},
                    BandMapNow(sources.logs), last);
        }
    }
    gWatch = nullptr;
    feed.Close();
    server.Stop();
    http.join();
    std::fprintf(stderr, "quorvex-fd: the scoreboard stopped\n");
    return 0;
}

}  // namespace qx::fd
