// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/club_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/log_file.h"
#include "core/peer_file.h"
#include "core/worked_contact.h"
#include "platform/text/cp850.h"

namespace qx {
namespace {

bool IsStationName(std::string_view name) { return !name.empty() && name.front() != '.'; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string MiB(unsigned long long bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Not a log: binary bytes, or mostly entries that are no contact line.
bool LooksLikeALog(std::string_view data, const LogViews& reading) {
    if (data.substr(0, LogDataEnd(data)).find('\0') != std::string_view::npos) return false;
    std::size_t contacts = 0;
    std::size_t entries = 0;
    for (std::string_view entry : reading.entries) {
        if (entry.empty()) continue;
        ++entries;
        const auto worked = ReadWorkedContact(entry);
        if (worked && worked->bandMode) ++contacts;
    }
    return contacts * 2 >= entries;
}

}  // namespace

StationLookup LookAtStationFolder(const std::string& club, const std::string& name, FileOps& ops) {
    StationLookup found;
    const std::string folder = JoinPath(club, name);
    struct stat info {};
    if (ops.Stat(folder.c_str(), &info) != 0) {
        // A link that loops, a folder gone between the listing and now.
        if (errno != ENOENT) found.skipped = SkippedStation{name, UnreadableReason(errno)};
        return found;
    }
    if (!S_ISDIR(info.st_mode)) return found;
    const std::string logName = FindLogName(folder, ops);
    const std::string logPath = JoinPath(folder, logName);
    if (ops.Lstat(logPath.c_str(), &info) != 0) return found;  // no log: not a station
    found.station = StationFolder{name, folder, logPath};
    return found;
}

std::vector<std::string> SubFolderNames(const std::string& club, FileOps& ops) {
    std::vector<std::string> names;
    auto entries = ops.ListDirectory(club.empty() ? "." : club);
    if (!entries) return names;
    for (const DirectoryEntry& entry : entries.value())
        if (IsStationName(entry.name) && !entry.regular) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

ClubScan ScanClubFolder(const std::string& club, const std::string& own, FileOps& ops) {
    ClubScan scan;
    for (const std::string& name : SubFolderNames(club, ops)) {
        if (SameDirectory(ops, JoinPath(club, name), own)) continue;
        StationLookup found = LookAtStationFolder(club, name, ops);
        if (found.station) scan.stations.push_back(std::move(*found.station));
        if (found.skipped) scan.skipped.push_back(std::move(*found.skipped));
    }
    return scan;
}

Result<StationLog, std::string> ReadStationLog(const std::string& path, const std::string& club,
                                               FileOps& ops) {
    auto file = OpenPeerFile(ops, path, club.empty() ? "." : club);
    if (!file) return file.error();
    auto info = file.value().Stat();
    if (!info) return UnreadableReason(info.error().error);
    if (static_cast<unsigned long long>(info.value().st_size) > kStationLogLimit)
        return MiB(static_cast<unsigned long long>(info.value().st_size)) + ", too large";
    StationLog log{std::make_unique<std::string>(), {}, FileStamp::Of(info.value())};
    std::string& bytes = *log.bytes;
    bytes.resize(static_cast<std::size_t>(info.value().st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A file that grows while it is read stops at the limit.
        if (have == bytes.size()) {
            if (bytes.size() > kStationLogLimit)
                return "over " + MiB(kStationLogLimit) + ", too large";
            bytes.resize(std::min(bytes.size() * 2, kStationLogLimit + 1));
        }
        const ssize_t got = ops.Read(file.value().fd(), bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return UnreadableReason(errno);
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    log.reading = ReadLogViews(bytes);
    if (!LooksLikeALog(bytes, log.reading)) return std::string("not a log");
    return log;
}

std::vector<std::string> SyncConflictCopies(const std::string& folder, std::string_view fileName,
                                            FileOps& ops) {
    const std::string lower = Lower(fileName);
    const std::size_t dot = lower.rfind('.');
    const std::string prefix =
        (dot == std::string::npos ? lower : lower.substr(0, dot)) + ".sync-conflict-";
    const std::string ext = dot == std::string::npos ? "" : lower.substr(dot);
    std::vector<std::string> names;
    auto entries = ops.ListDirectory(folder.empty() ? "." : folder);
    if (!entries) return names;
    for (const DirectoryEntry& entry : entries.value()) {
        const std::string name = Lower(entry.name);
        if (entry.regular && name.starts_with(prefix) && name.ends_with(ext) &&
            name.size() > prefix.size() + ext.size())
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ConflictCopies(const std::string& folder, FileOps& ops) {
    return SyncConflictCopies(folder, kLogFileName, ops);
}

}  // namespace qx
