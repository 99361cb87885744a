// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/station_log.h"

#include <algorithm>
#include <filesystem>

#include "log/log_file.h"
#include "log/log_reader.h"
#include "platform/files/text_file.h"

namespace qx::fd {
namespace {

std::string ReadBytes(const std::string& path) {
    auto bytes = ReadAllBytes(DefaultFileOps(), path);
    if (!bytes) throw InputError("cannot read " + path + ": " + bytes.error().Reason());
    return std::move(bytes.value());
}

}  // namespace

StationLog ReadStationLog(const std::string& path) {
    StationLog log{.name = path, .entries = ReadLogEntries(ReadBytes(path))};
    const bool anyContact =
        std::any_of(log.entries.begin(), log.entries.end(), [](const std::string& entry) {
            return std::holds_alternative<LoggedContact>(ParseContactLine(entry));
        });
    if (!log.entries.empty() && !anyContact)
        throw InputError(
            path + ": not a Quorvex log: none of its " + std::to_string(log.entries.size()) +
            (log.entries.size() == 1 ? " entry is" : " entries is") + " a contact line");
    return log;
}

std::vector<StationLog> ReadStationLogs(const std::vector<std::string>& paths) {
    std::vector<StationLog> logs;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        logs.push_back(ReadStationLog(paths[i]));
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            std::error_code error;
            if (std::filesystem::equivalent(paths[earlier], paths[i], error))
                throw InputError(paths[i] + " is the same file as " + paths[earlier] +
                                 ": give each station log once");
        }
    }
    return logs;
}

std::string DefaultLogPath() { return FindLogName("."); }

Station ReadStationFile(const std::string& path) { return ParseStation(ReadBytes(path), path); }

}  // namespace qx::fd
