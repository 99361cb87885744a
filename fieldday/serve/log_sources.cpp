// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/log_sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "log/log_file.h"
#include "platform/files/file_io.h"

namespace qx::fd {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> StationFolders(const std::string& club) {
    std::vector<std::string> folders;
    std::error_code error;
    for (fs::directory_iterator it(club, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(it->path().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

void AddOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

LogSources FindLogSources(const std::vector<std::string>& named, const std::string& directory) {
    if (!named.empty()) return {.logs = named, .clubFolder = false, .directory = directory};
    if (!ListLogFiles(directory).empty())
        return {.logs = {JoinPath(directory, FindLogName(directory))}, .directory = directory};
    LogSources club{.clubFolder = true, .directory = directory};
    for (const std::string& folder : StationFolders(directory))
        if (!ListLogFiles(folder).empty())
            club.logs.push_back(JoinPath(folder, FindLogName(folder)));
    return club;
}

WatchPlan PlanWatch(const LogSources& sources, const std::string& stationFile) {
    WatchPlan plan;
    const auto watchFile = [&](const std::string& path) {
        AddOnce(plan.directories, FolderOf(path));
        AddOnce(plan.names, fs::path(path).filename().string());
        std::error_code error;
        const fs::path target = fs::canonical(path, error);
        if (!error) {
            AddOnce(plan.directories, target.parent_path().string());
            AddOnce(plan.names, target.filename().string());
        }
    };
    for (const std::string& log : sources.logs) watchFile(log);
    watchFile(stationFile);
    if (sources.clubFolder) {
        AddOnce(plan.directories, sources.directory);
        for (const std::string& folder : StationFolders(sources.directory))
            AddOnce(plan.directories, folder);
        AddOnce(plan.names, std::string(kLogFileName));
    }
    return plan;
}

}  // namespace qx::fd
