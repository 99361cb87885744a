// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/log_sources.h"

#include <algorithm>

#include "core/club_folder.h"
#include "core/log_file.h"
#include "core/operators_file.h"
#include "core/peer_file.h"
#include "fieldday/station_log.h"

namespace qx::fd {
namespace {

void AddOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

std::string FolderOf(const std::string& path) {
    const std::string folder = SplitPath(path).directory;
    return folder.empty() ? "." : folder;
}

}  // namespace

LogSources FindLogSources(const std::vector<std::string>& named) {
    if (!named.empty()) return {.logs = named, .unnamed = false};
    return {.logs = DefaultLogPaths(), .unnamed = true};
}

WatchPlan PlanWatch(const LogSources& sources, const std::string& stationFile) {
    FileOps& ops = DefaultFileOps();
    WatchPlan plan;
    const auto watchFile = [&](const std::string& path) {
        AddOnce(plan.directories, FolderOf(path));
        AddOnce(plan.names, SplitPath(path).name);
        auto target = RealPath(ops, path);
        if (target) {
            AddOnce(plan.directories, FolderOf(target.value()));
            AddOnce(plan.names, SplitPath(target.value()).name);
        }
    };
    for (const std::string& log : sources.logs) watchFile(log);
    // The operators' files beside the logs, in the folders watched for them.
    AddOnce(plan.names, std::string(kOperatorsFileName));
    watchFile(stationFile);
    if (sources.unnamed) {
        // The club folder's station folders as the logger sees them: not
        // Syncthing's own (dot) folders.
        AddOnce(plan.directories, ".");
        for (const std::string& folder : SubFolderNames("", ops)) {
            struct stat info {};
            if (ops.Stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                AddOnce(plan.directories, "./" + folder);
        }
        AddOnce(plan.names, std::string(kLogFileName));
    }
    return plan;
}

}  // namespace qx::fd
