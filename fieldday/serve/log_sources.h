// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which logs the scoreboard reads, and which directories it watches for
// their changes. With LOGs named, those; with none, those `score` reads
// (DefaultLogPaths: a club folder's station logs, else ./quorvex.log), and
// then the current folder and its sub-folders are watched too, so that a new
// station folder or a log not there before is seen. Nothing here writes.
#include <string>
#include <vector>

namespace qx::fd {

struct LogSources {
    std::vector<std::string> logs{};
    bool unnamed = false;  // no LOG named: found in the current folder
};

LogSources FindLogSources(const std::vector<std::string>& named);

// What a change to the sources looks like on disk.
struct WatchPlan {
    std::vector<std::string> directories{};  // each log's folder (and its link target's), the
                                             // station file's; unnamed, "." and its sub-folders
    std::vector<std::string> names{};        // file names whose change is a change of the figures
};

WatchPlan PlanWatch(const LogSources& sources, const std::string& stationFile);

}  // namespace qx::fd
