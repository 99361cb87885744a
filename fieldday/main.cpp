// SPDX-License-Identifier: GPL-3.0-or-later
// quorvex-fd: the morning after Field Day, from the logs to the entry. The
// command line chooses one writer; every output is built whole before a byte
// is written, so a failure leaves standard output empty. Exit codes: 0 done,
// 1 the check found errors, 2 bad usage or input.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fieldday/serve/log_watch.h"
#include "fieldday/serve/serve.h"
#include "fieldday/serve/server.h"
#include "fieldday/station_log.h"
#include "fieldday/writers.h"
#include "platform/text/cp850.h"

namespace {

using namespace qx::fd;

constexpr int kExitBadInput = 2;
constexpr char kProgramName[] = "quorvex-fd";

struct Options {
    std::string stationPath;
    std::vector<std::string> logs;
    bool json = false;
    std::string listen{kDefaultListen};
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
    return kExitBadInput;
}

bool Write(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

// The station file: --station FILE (which must exist), else ./station.toml
// when there is one.
std::optional<Station> LoadStation(const Options& options, bool needed) {
    std::string path = options.stationPath;
    if (path.empty()) {
        if (!std::filesystem::exists(std::string(kStationFileName))) {
            if (needed)
                throw InputError("this command needs a station file: no " +
                                 std::string(kStationFileName) +
                                 " here and no --station FILE given (quorvex-fd init writes one)");
            return std::nullopt;
        }
        path = kStationFileName;
    }
    return ReadStationFile(path);
}

FieldDayEntry LoadEntry(const Options& options, const std::optional<Station>& station) {
    const std::vector<StationLog> logs =
        ReadStationLogs(options.logs.empty() ? std::vector{DefaultLogPath()} : options.logs);
    const LocalZone zone = station && station->timeZone ? LocalZone::Named(*station->timeZone)
                                                        : LocalZone::OfThisMachine();
    return MergeLogs(logs, zone, station ? station->period : std::nullopt);
}

const Program& ThisProgram() {
    static const Program program{.id = kProgramName, .version = QUORVEX_VERSION};
    return program;
}

int RunInit(const Options& options) {
    const std::string path =
        options.stationPath.empty() ? std::string(kStationFileName) : options.stationPath;
    if (std::filesystem::exists(path)) return Fail(path + " exists already; it was left as it is");
    std::ofstream out(path, std::ios::binary);
    out << StationTemplate();
    out.close();
    if (!out) return Fail("cannot write " + path);
    std::fprintf(stderr, "%s: wrote %s; edit it before the entry is made\n", kProgramName,
                 path.c_str());
    return 0;
}

// The scoreboard reads the figures the way `score` does, again at each change.
int RunServeCommand(const Options& options) {
    ServeOptions serve{.listen = options.listen,
                       .logs = options.logs,
                       .stationFile = options.stationPath.empty() ? std::string(kStationFileName)
                                                                  : options.stationPath};
    serve.load = [&options](const std::vector<std::string>& logs) {
        Options reading = options;
        reading.logs = logs;
        LoadedEntry loaded{.station = LoadStation(reading, false)};
        loaded.entry = MergeLogs(ReadStationLogs(logs),
                                 loaded.station && loaded.station->timeZone
                                     ? LocalZone::Named(*loaded.station->timeZone)
                                     : LocalZone::OfThisMachine(),
                                 loaded.station ? loaded.station->period : std::nullopt);
        loaded.score = ScoreEntry(loaded.entry, loaded.station ? &*loaded.station : nullptr);
        return loaded;
    };
    return RunServe(serve);
}

int Run(const std::string& command, const Options& options) {
    if (command == "init") return RunInit(options);
    if (command == "serve") return RunServeCommand(options);
    const bool needsStation = command == "cabrillo" || command == "adif";
    const std::optional<Station> station = LoadStation(options, needsStation);
    const FieldDayEntry entry = LoadEntry(options, station);
    const Station* stationOrNone = station ? &*station : nullptr;
    std::string output;
    int exitCode = 0;
    if (command == "check") {
        output = qx::Cp850ToUtf8(CheckReport(entry));
        exitCode = HasErrors(entry) ? 1 : 0;
    } else if (command == "score") {
        const Score score = ScoreEntry(entry, stationOrNone);
        output = options.json ? ScoreJson(score) : qx::Cp850ToUtf8(ScoreText(score, stationOrNone));
    } else if (command == "cabrillo") {
        output = qx::Cp850ToUtf8(
            CabrilloLog(entry, *station, ScoreEntry(entry, stationOrNone), ThisProgram()));
    } else if (command == "adif") {
        const auto now = date::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        output = AdifLog(entry, *station, ThisProgram(), now);
    } else if (command == "dupes") {
        output = qx::Cp850ToUtf8(DupeSheet(entry, stationOrNone));
    }
    if (!Write(output)) return Fail("cannot write to standard output");
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "quorvex-fd: the Field Day entry from one or more quorvex.log files (check, score, "
        "Cabrillo, ADIF, dupe sheet)",
        kProgramName};
    app.set_version_flag("--version",
                         std::string(kProgramName) + " " + QUORVEX_VERSION +
                             "\n"
                             "Copyright (C) 2026 the Quorvex project\n"
                             "License GPLv3+: GNU GPL version 3 or later "
                             "<https://gnu.org/licenses/gpl.html>.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.");
    app.require_subcommand(1);
    Options options;
    app.add_option("--station", options.stationPath,
                   "the station file (default: ./station.toml when there is one)");

    struct Command {
        const char* name;
        const char* help;
    };
    const Command commands[] = {
        {"check", "report every problem of the logs, one per line; exit 1 on an error"},
        {"score", "the Field Day summary and the claimed score"},
        {"cabrillo", "the Cabrillo 3.0 log (CONTEST: ARRL-FD) on standard output"},
        {"adif", "the ADIF 3.1 .adi file on standard output"},
        {"dupes", "the dupe sheet, per band and mode, in pages of 80 columns"},
        {"init", "write a commented station file (station.toml or --station FILE)"},
        {"serve", "the live scoreboard web page (default http://127.0.0.1:8073/)"},
    };
    for (const Command& command : commands) {
        CLI::App* sub = app.add_subcommand(command.name, command.help);
        if (std::string(command.name) == "init") continue;
        sub->add_option("LOG", options.logs,
                        "the station logs of the entry (default: ./quorvex.log)");
        sub->add_option("--station", options.stationPath, "the station file");
        if (std::string(command.name) == "score")
            sub->add_flag("--json", options.json, "print the summary as one JSON object");
        if (std::string(command.name) == "serve")
            sub->add_option("--listen", options.listen,
                            "ADDRESS:PORT to serve on (0.0.0.0:8073 for the tent's LAN)");
    }
    if (CLI::App* init = app.get_subcommand("init"))
        init->add_option("--station", options.stationPath, "where to write the station file");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (quorvex-fd --help lists the commands)");
    }
    try {
        return Run(app.get_subcommands().front()->get_name(), options);
    } catch (const InputError& e) {
        return Fail(e.what());
    } catch (const StationError& e) {
        return Fail(e.what());
    } catch (const ServeError& e) {
        return Fail(e.what());
    } catch (const WatchError& e) {
        return Fail(e.what());
    } catch (const UnknownTimeZone& e) {
        return Fail(std::string(e.what()) + " (is tzdata installed?)");
    }
}
