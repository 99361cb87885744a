// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/station_log.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <new>
#include <thread>
#include <utility>

#include "core/club_folder.h"
#include "core/log_file.h"
#include "core/log_reader.h"
#include "core/peer_file.h"
#include "platform/files/text_file.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

// The logger's words for a log it cannot hold.
[[noreturn]] void ThrowTooLarge(FileOps& ops, const std::string& path, const char* limit) {
    struct stat info {};
    const long long size = ops.Stat(path.c_str(), &info) == 0 ? info.st_size : -1;
    throw InputError("cannot read " + path + ": at " + std::to_string(size) +
                     " bytes it is too large for " + limit +
                     "; free memory (close other programs, raise the memory limit)");
}

std::string ReadBytes(FileOps& ops, const std::string& path, FileStamp* stamp = nullptr) {
    auto bytes = ReadAllBytes(ops, path, stamp);
    if (!bytes) throw InputError("cannot read " + path + ": " + bytes.error().Reason());
    return std::move(bytes.value());
}

// The operators' file of the log at `logPath`, read as another laptop's
// file: a regular file inside the log's folder, of a bounded size. Beside a
// quorvex.log it is quorvex.ops; a log copied under another name ("a.log")
// has its own copied beside it ("a.ops"). One that cannot be read is said,
// and the log is read without it.
LogOperators ReadOperatorsBeside(const std::string& logPath, FileOps& ops) {
    const PathParts parts = SplitPath(logPath);
    const std::string folder = parts.directory.empty() ? "." : parts.directory;
    const std::size_t dot = parts.name.rfind('.');
    const std::string stem =
        dot == std::string::npos || dot == 0 ? parts.name : parts.name.substr(0, dot);
    const std::string name = UpperCase850(parts.name) == UpperCase850(std::string(kLogFileName))
                                 ? std::string(kOperatorsFileName)
                                 : stem + ".ops";
    const std::string path = JoinPath(parts.directory, name);
    struct stat info {};
    if (ops.Lstat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
    LogOperators operators{.file = path};
    auto bytes = ReadPeerFile(ops, path, folder, kMaxOperatorsFileBytes);
    if (!bytes) {
        operators.refused = bytes.error().reason;
        return operators;
    }
    OperatorsFile file = ParseOperatorsFile(bytes.value());
    operators.byTime = SortedByTime(std::move(file.signOns));
    operators.errors = std::move(file.errors);
    return operators;
}

StationLog ReadOneLog(const std::string& path, FileOps& ops, FileStamp* stamp) {
    try {
        StationLog log{.name = path,
                       .entries = LogEntries::Read(ReadBytes(ops, path, stamp)),
                       .station = StationNameOf(path),
                       .operators = ReadOperatorsBeside(path, ops)};
        const bool anyContact =
            std::any_of(log.entries.begin(), log.entries.end(), [](std::string_view entry) {
                return std::holds_alternative<LoggedContact>(ParseContactLine(entry));
            });
        if (!log.entries.empty() && !anyContact)
            throw InputError(
                path + ": not a Quorvex log: none of its " + std::to_string(log.entries.size()) +
                (log.entries.size() == 1 ? " entry is" : " entries is") + " a contact line");
        return log;
    } catch (const std::bad_alloc&) {
        ThrowTooLarge(ops, path, "the memory available");
    } catch (const std::length_error&) {
        ThrowTooLarge(ops, path, "the memory available");
    }
}

}  // namespace

StationLog ReadStationLog(const std::string& path, FileOps& ops) {
    return ReadOneLog(path, ops, nullptr);
}

std::vector<StationLog> ReadStationLogs(const std::vector<std::string>& paths, FileOps& ops) {
    // A few logs are read on threads of their own; the first failure, in
    // the order of `paths`, is the one reported.
    std::vector<StationLog> logs(paths.size());
    std::vector<FileStamp> stamps(paths.size());
    std::vector<std::exception_ptr> failures(paths.size());
    auto read = [&](std::size_t i) {
        try {
            logs[i] = ReadOneLog(paths[i], ops, &stamps[i]);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    constexpr std::size_t kThreadedLogs = 16;
    if (paths.size() > 1 && paths.size() <= kThreadedLogs) {
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < paths.size(); ++i) threads.emplace_back(read, i);
        read(0);
        for (std::thread& thread : threads) thread.join();
    } else {
        for (std::size_t i = 0; i < paths.size(); ++i) read(i);
    }
    std::map<std::pair<dev_t, ino_t>, std::size_t> seen;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (failures[i]) std::rethrow_exception(failures[i]);
        auto [at, first] = seen.try_emplace({stamps[i].device, stamps[i].inode}, i);
        if (!first)
            throw InputError(paths[i] + " is the same file as " + paths[at->second] +
                             ": give each station log once");
    }
    return logs;
}

std::vector<std::string> DefaultLogPaths(FileOps& ops) {
    // The club's station folders as the logger finds them; a log that is not
    // a regular file inside the club folder (a FIFO, a link to a device or
    // out of the folder) is no station's here either.
    std::vector<std::string> club;
    for (const StationFolder& station : ScanClubFolder("", "", ops).stations)
        if (!PeerFileRefusal(ops, station.logPath, ".")) club.push_back(station.logPath);
    if (!club.empty()) return club;
    const std::string own = FindLogName(".", ops);
    // A new club folder whose stations have logged nothing yet is an entry
    // without contacts, not a missing log.
    struct stat info {};
    const bool stationFile = ops.Stat(std::string(kStationFileName).c_str(), &info) == 0;
    const std::vector<std::string> folders = SubFolderNames("", ops);
    const bool marked = std::any_of(folders.begin(), folders.end(), [&](const std::string& name) {
        struct stat mark {};
        return ops.Lstat(JoinPath(name, "quorvex.laptop").c_str(), &mark) == 0 &&
               S_ISREG(mark.st_mode);
    });
    if (ops.Lstat(own.c_str(), &info) != 0 && (stationFile || marked)) return {};
    return {own};
}

std::optional<std::string> FindStationFile(const std::string& named, FileOps& ops) {
    if (!named.empty()) return named;
    const std::string path(kStationFileName);
    struct stat info {};
    if (ops.Stat(path.c_str(), &info) == 0) {
        // The club's station file comes with the file sync: a link out of
        // the folder is another laptop reaching into this one.
        if (PeerFileRefusal(ops, path, ".") == kLinkOutOfTheClub)
            throw InputError("cannot read " + path + ": " + std::string(kLinkOutOfTheClub) +
                             " (name it with --station to read it all the same)");
        return path;
    }
    if (errno == ENOENT && ops.Lstat(path.c_str(), &info) != 0) return std::nullopt;
    throw InputError("cannot read " + path + ": " + LastError("stat", path).Reason());
}

Station ReadStationFile(const std::string& path, FileOps& ops) {
    struct stat info {};
    if (ops.Stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > kMaxStationFileBytes)
        throw InputError("cannot read " + path + ": at " + std::to_string(info.st_size) +
                         " bytes it is larger than a station file can be (" +
                         std::to_string(kMaxStationFileBytes) + " bytes)");
    return ParseStation(ReadBytes(ops, path), path);
}

void WriteNewStationFile(const std::string& path, const std::string& text, FileOps& ops) {
    struct stat info {};
    if (ops.Lstat(path.c_str(), &info) == 0)
        throw InputError(path + " exists already; it was left as it is");
    if (errno != ENOENT)
        throw InputError("cannot write " + path + ": " + LastError("stat", path).Reason());
    const PathParts parts = SplitPath(path);
    auto written =
        ReplaceAtomically(ops, parts.directory, parts.name, TemporaryNamePrefix(parts.name),
                          [&](ContentWriter& out) { out.Append(text); });
    if (!written) throw InputError("cannot write " + path + ": " + written.error().Reason());
}

}  // namespace qx::fd
