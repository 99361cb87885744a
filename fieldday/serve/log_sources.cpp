// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/log_sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/log_file.h"
#include "fieldday/station_log.h"

namespace qx::fd {
namespace {

namespace fs = std::filesystem;

void AddOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

LogSources FindLogSources(const std::vector<std::string>& named) {
    if (!named.empty()) return {.logs = named, .unnamed = false};
    return {.logs = DefaultLogPaths(), .unnamed = true};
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
    if (sources.unnamed) {
        AddOnce(plan.directories, ".");
        std::error_code error;
        for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
            std::error_code kind;
            if (it->is_directory(kind)) AddOnce(plan.directories, it->path().string());
        }
        AddOnce(plan.names, std::string(kLogFileName));
    }
    return plan;
}

}  // namespace qx::fd
