// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which logs the scoreboard reads, and which directories it watches for
// their changes. With LOGs named, those; with none, the log of the current
// directory; where there is none, the directory is a club folder and each of
// its sub-folders holding a quorvex.log is a station (none yet is an empty
// board). Nothing here writes.
#include <string>
#include <vector>

namespace qx::fd {

struct LogSources {
    std::vector<std::string> logs{};
    bool clubFolder = false;
    std::string directory = ".";  // the club folder, or where an unnamed log is looked for
};

LogSources FindLogSources(const std::vector<std::string>& named,
                          const std::string& directory = ".");

// What a change to the sources looks like on disk.
struct WatchPlan {
    std::vector<std::string> directories{};  // each log's folder (and its link target's), the
                                             // station file's, the club folder and its sub-folders
    std::vector<std::string> names{};        // file names whose change is a change of the figures
};

WatchPlan PlanWatch(const LogSources& sources, const std::string& stationFile);

}  // namespace qx::fd
