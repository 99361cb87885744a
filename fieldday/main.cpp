// SPDX-License-Identifier: GPL-3.0-or-later
// quorvex-fd: the morning after Field Day, from the logs to the entry. The
// commands are one table: each has its name, help, what it takes and its
// procedure. Every output is built whole before a byte is written, so a
// failure leaves standard output empty. Exit codes: 0 done, 1 the check found
// errors (and a help or version text that could not be written), 2 bad usage
// or input.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/conflict_merge.h"
#include "core/log_file.h"
#include "fieldday/conflict_copies.h"
#include "fieldday/serve/log_watch.h"
#include "fieldday/serve/serve.h"
#include "fieldday/serve/server.h"
#include "fieldday/station_log.h"
#include "fieldday/writers.h"
#include "platform/text/cp850.h"
#include "platform/text/version.h"

namespace {

using namespace qx::fd;

constexpr int kExitBadInput = 2;
constexpr char kProgramName[] = "quorvex-fd";

struct Options {
    std::string stationPath;
    std::vector<std::string> logs;
    bool json = false;
    std::string listen{kDefaultListen};
    std::string call;  // cabrillo and adif: the call whose contacts are written
    std::string ratesBy{"station"};
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
    return kExitBadInput;
}

bool Write(const std::string& bytes, const std::function<void(const ByteSink&)>& stream) {
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (stream)
        stream([&](std::string_view piece) {
            written = written && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        });
    return written && std::fflush(stdout) == 0;
}

// The output in UTF-8: the texts inside are code page 850, and nearly always
// ASCII, which needs no conversion.
std::string Utf8(std::string cp850) {
    const bool ascii = std::all_of(cp850.begin(), cp850.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return cp850;
    return qx::Cp850ToUtf8(cp850);
}

const Program& ThisProgram() {
    static const Program program{.id = kProgramName, .version = std::string(qx::ReleaseVersion())};
    return program;
}

// What a command is given: the station file when there is one (or when the
// command needs one), the entry of its logs, and the options.
struct Input {
    const Options& options;
    std::optional<Station> station;
    FieldDayEntry entry;

    const Station* StationOrNone() const { return station ? &*station : nullptr; }
};

// What a command gives: standard output's bytes, the exit code, and warnings
// for standard error (check has them in its report).
struct Output {
    std::string bytes;
    int exitCode = 0;
    std::string warnings{};
    // A long output written piece by piece after `bytes`, never held whole.
    std::function<void(const ByteSink&)> stream{};
};

std::string StationWarnings(const Input& input, const std::string& prefix = "") {
    std::string text;
    if (input.station)
        for (const std::string& warning : input.station->warnings) text += prefix + warning + "\n";
    return text;
}

// Syncthing's conflict copies beside the entry's logs: their contacts count nowhere yet.
std::vector<ConflictCopy> CopiesBesideTheLogs(const Input& in) {
    return FindConflictCopies(in.entry.logNames);
}

Output RunCheck(const Input& in) {
    const std::vector<ConflictCopy> copies = CopiesBesideTheLogs(in);
    return {.bytes = Utf8(StationWarnings(in) + CheckReport(in.entry) + ConflictCopyReport(copies)),
            .exitCode = HasErrors(in.entry) || ConflictCopiesHoldContacts(copies) ? 1 : 0};
}

Output RunScore(const Input& in) {
    const Score score = ScoreEntry(in.entry, in.StationOrNone());
    std::string copies;
    for (const std::string& problem : ConflictCopyProblems(CopiesBesideTheLogs(in)))
        copies += std::string(kProgramName) + ": " + problem + "\n";
    return {
        .bytes = in.options.json ? ScoreJson(score) : Utf8(ScoreText(score, in.StationOrNone())),
        .warnings = Utf8(StationWarnings(in, std::string(kProgramName) + ": ") + copies)};
}

// merge LOG COPY: the conflict copy taken into the station's log as the
// logger takes it in, with the log's directory locked against a logger.
int RunMerge(const Options& options) {
    if (options.logs.size() != 2)
        return Fail("merge takes the log and its conflict copy: quorvex-fd merge LOG COPY");
    const std::string& path = options.logs[0];
    const qx::PathParts parts = qx::SplitPath(path);
    qx::LogFile log(parts.directory.empty() ? "." : parts.directory);
    if (parts.name != log.Name())
        return Fail("merge writes a station's log: name it as FOLDER/" + log.Name() + ", not " +
                    path);
    if (auto locked = log.Lock())
        return Fail(locked->heldByAnotherCopy
                        ? "quorvex is running on " + path + ": it merges the copy by itself"
                        : "cannot lock the folder of " + path + ": " + locked->error.Reason());
    auto merged = qx::MergeConflictCopy(log, options.logs[1]);
    if (!merged) return Fail(merged.error());
    std::fprintf(stderr, "%s: %zu %s of %s came into %s; the copy is now %s\n", kProgramName,
                 merged.value().added, merged.value().added == 1 ? "entry" : "entries",
                 options.logs[1].c_str(), path.c_str(), merged.value().mergedName.c_str());
    return 0;
}

// The call a Cabrillo log or ADIF file is written for: --call, one of the
// entry's calls, else the club's; and for standard error a line for each
// other call whose contacts the file leaves out, with the command that
// writes them.
struct FileCall {
    std::string call;
    std::string warnings;
};

FileCall CallOfFile(const Input& in, const char* command) {
    const std::vector<std::string> calls = EntryCalls(in.entry, *in.station);
    FileCall file{
        .call = in.options.call.empty() ? calls.front() : qx::UpperCase850(in.options.call),
        .warnings = {}};
    if (std::find(calls.begin(), calls.end(), file.call) == calls.end()) {
        std::string known;
        for (const std::string& call : calls) known += (known.empty() ? "" : ", ") + call;
        throw InputError("--call " + in.options.call +
                         " is none of the entry's calls; allowed: " + known);
    }
    const std::vector<std::string> sent = SentCalls(in.entry, *in.station);
    for (const std::string& call : calls) {
        if (call == file.call) continue;
        const auto contacts =
            std::count_if(in.entry.contacts.begin(), in.entry.contacts.end(),
                          [&](const Contact& contact) { return sent[contact.log] == call; });
        if (contacts == 0) continue;
        file.warnings += std::string(kProgramName) + ": the " + std::to_string(contacts) +
                         " contacts of " + call + " are not in this file (each call is a log of " +
                         "its own): " + kProgramName + " " + command + " --call " + call +
                         " writes them\n";
    }
    file.warnings = Utf8(std::move(file.warnings));
    return file;
}

Output RunCabrillo(const Input& in) {
    FileCall file = CallOfFile(in, "cabrillo");
    return {.bytes = {},
            .warnings = std::move(file.warnings),
            .stream = [&in, call = std::move(file.call)](const ByteSink& sink) {
                WriteCabrilloLog(
                    in.entry, *in.station, ScoreEntry(in.entry, in.StationOrNone()), ThisProgram(),
                    [&](std::string_view cp850) { sink(Utf8(std::string(cp850))); }, call);
            }};
}

Output RunAdif(const Input& in) {
    const auto now = date::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    FileCall file = CallOfFile(in, "adif");
    return {.bytes = {},
            .warnings = std::move(file.warnings),
            .stream = [&in, now, call = std::move(file.call)](const ByteSink& sink) {
                WriteAdifLog(in.entry, *in.station, ThisProgram(), now, sink, call);
            }};
}

Output RunSummary(const Input& in) {
    const Score score = ScoreEntry(in.entry, in.StationOrNone());
    return {.bytes = in.options.json ? EntrySummaryJson(in.entry, *in.station, score)
                                     : Utf8(EntrySummary(in.entry, *in.station, score)),
            .warnings = Utf8(StationWarnings(in, std::string(kProgramName) + ": "))};
}

Output RunRates(const Input& in) {
    return {.bytes =
                Utf8(RatesTable(in.entry, in.options.ratesBy == "operator" ? RatesBy::operatorCall
                                                                           : RatesBy::station))};
}

Output RunDupes(const Input& in) {
    return {.bytes = Utf8(DupeSheet(in.entry, in.StationOrNone()))};
}

enum class StationFile { none, optional, required };

struct Command {
    const char* name;
    const char* help;
    StationFile station;  // none: the command reads no logs either
    bool json;            // takes --json
    Output (*run)(const Input&);
    bool call = false;  // takes --call
};

const Command kCommands[] = {
    {"check", "report every problem of the logs, one per line; exit 1 on an error",
     StationFile::optional, false, RunCheck},
    {"score", "the Field Day summary and the claimed score", StationFile::optional, true, RunScore},
    {"cabrillo", "the Cabrillo 3.0 log (CONTEST: ARRL-FD) of one call on standard output",
     StationFile::required, false, RunCabrillo, true},
    {"adif", "the ADIF 3.1 .adi file of one call on standard output", StationFile::required, false,
     RunAdif, true},
    {"dupes", "the dupe sheet, per band and mode, in pages of 80 columns", StationFile::optional,
     false, RunDupes},
    {"summary", "the fields of the ARRL's web entry form, with each bonus's proof",
     StationFile::required, true, RunSummary},
    {"rates", "contacts per UTC hour of the period, per station and in total",
     StationFile::optional, false, RunRates},
    {"init", "write a station file with its keys explained (station.toml or --station FILE)",
     StationFile::none, false, nullptr},
    // Runs until stopped, reading the logs again at each change.
    {"serve", "the live scoreboard web page (default http://127.0.0.1:8073/)",
     StationFile::optional, false, nullptr},
};

int RunInit(const Options& options) {
    const std::string path =
        options.stationPath.empty() ? std::string(kStationFileName) : options.stationPath;
    WriteNewStationFile(path, StationTemplate());
    std::fprintf(stderr, "%s: wrote %s; edit it before the entry is made\n", kProgramName,
                 path.c_str());
    return 0;
}

// The station file and the entry of `logs`, as `command` takes them.
Input ReadInput(const Command& command, const Options& options,
                const std::vector<std::string>& logs) {
    // The logs are read while the station file is (its time zones take the
    // time zone database a while); a fault of the station file is told first.
    auto read = std::async(std::launch::async, [&logs] { return ReadStationLogs(logs); });
    std::optional<Station> station;
    if (auto path = FindStationFile(options.stationPath)) {
        station = ReadStationFile(*path);
    } else if (command.station == StationFile::required) {
        throw InputError("this command needs a station file: no " + std::string(kStationFileName) +
                         " here and no --station FILE given (quorvex-fd init writes one)");
    }
    Input input{.options = options, .station = std::move(station), .entry = {}};
    input.entry = EntryOf(read.get(), input.StationOrNone());
    return input;
}

// The scoreboard's figures are those of score, read again at each change.
int RunServeCommand(const Command& command, const Options& options) {
    ServeOptions serve{
        .listen = options.listen,
        .logs = options.logs,
        .stationFile = FindStationFile(options.stationPath).value_or(std::string(kStationFileName)),
        .load = [&](const std::vector<std::string>& logs) {
            Input input = ReadInput(command, options, logs);
            const Score score = ScoreEntry(input.entry, input.StationOrNone());
            return LoadedEntry{.station = std::move(input.station),
                               .entry = std::move(input.entry),
                               .score = score};
        }};
    return RunServe(serve);
}

int Run(const Command& command, const Options& options) {
    if (command.station == StationFile::none) return RunInit(options);
    if (!command.run) return RunServeCommand(command, options);
    const Input input =
        ReadInput(command, options, options.logs.empty() ? DefaultLogPaths() : options.logs);
    const Output output = command.run(input);
    std::fputs(output.warnings.c_str(), stderr);
    if (!Write(output.bytes, output.stream)) return Fail("cannot write to standard output");
    // Done: the process's memory goes back to the system at once, where
    // taking the entry apart contact by contact would only cost time.
    std::exit(output.exitCode);
}

// A help or version text that did not arrive (a full disk, a closed
// standard output) is a failure, as in the logger.
int Answer(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kProgramName,
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "quorvex-fd: the Field Day entry from one or more quorvex.log files (check, score, "
        "Cabrillo, ADIF, dupe sheet)",
        kProgramName};
    app.set_version_flag("--version", qx::VersionText(kProgramName));
    app.require_subcommand(1);
    Options options;
    app.add_option("--station", options.stationPath,
                   "the station file (default: ./station.toml when there is one)");
    for (const Command& command : kCommands) {
        CLI::App* sub = app.add_subcommand(command.name, command.help);
        if (command.station == StationFile::none) {
            sub->add_option("--station", options.stationPath, "where to write the station file");
            continue;
        }
        sub->add_option("LOG", options.logs,
                        "the station logs of the entry (default: every station folder's "
                        "quorvex.log in a club folder, else ./quorvex.log)");
        sub->add_option("--station", options.stationPath, "the station file");
        if (command.json) sub->add_flag("--json", options.json, "print it as one JSON object");
        if (command.call)
            sub->add_option("--call", options.call,
                            "the call whose contacts are written: the station's (default) or "
                            "the GOTA station's");
        if (command.run == RunRates)
            sub->add_option("--by", options.ratesBy,
                            "a column per station (default) or per operator")
                ->check(CLI::IsMember({"station", "operator"}));
        if (!command.run)
            sub->add_option("--listen", options.listen,
                            "ADDRESS:PORT to serve on (0.0.0.0:8073 for the tent's LAN)");
    }

    CLI::App* merge = app.add_subcommand(
        "merge", "take a Syncthing conflict copy of a station's log into the log (LOG COPY)");
    merge->add_option("LOG COPY", options.logs, "the station's quorvex.log and its conflict copy")
        ->expected(2)
        ->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Answer(app.help());
    } catch (const CLI::CallForVersion& e) {
        return Answer(std::string(e.what()) + "\n");
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (quorvex-fd --help lists the commands)");
    }
    const std::string name = app.get_subcommands().front()->get_name();
    try {
        if (name == "merge") return RunMerge(options);
        for (const Command& command : kCommands)
            if (name == command.name) return Run(command, options);
        return Fail("unknown command " + name);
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
    } catch (const std::bad_alloc&) {
        return Fail(
            "the logs are too large for the memory available; free memory (close other "
            "programs, raise the memory limit)");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
