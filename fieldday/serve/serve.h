// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `quorvex-fd serve`: the live scoreboard. Reads the logs (see LogSources)
// with the caller's loader, which computes the figures as `score` does,
// serves them (see ScoreboardServer), and reads them again whenever a log or
// the station file changes on disk. It never writes a file. A read that fails
// once it runs keeps the last figures and shows why on the page.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/station.h"
#include "fieldday/entry.h"
#include "fieldday/score.h"

namespace qx::fd {

inline constexpr std::string_view kDefaultListen = "127.0.0.1:8073";

struct LoadedEntry {
    std::optional<Station> station{};
    FieldDayEntry entry{};
    Score score{};
};

struct ServeOptions {
    std::string listen{kDefaultListen};
    std::vector<std::string> logs{};  // as named on the command line
    std::string stationFile{};        // the station file the loader reads, to watch it
    // Reads the station file and `logs` and scores them; throws what `score`
    // would report.
    std::function<LoadedEntry(const std::vector<std::string>& logs)> load{};
};

struct ListenAddress {
    std::string host;
    int port = 0;
};

// "ADDR:PORT", "[IPv6]:PORT"; ServeError when it is not one.
ListenAddress ParseListen(const std::string& text);

// Serves until SIGINT or SIGTERM; returns the exit code. The errors of the
// first reading and of the address are thrown to the caller.
int RunServe(const ServeOptions& options);

}  // namespace qx::fd
