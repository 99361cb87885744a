// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club folder, which Syncthing keeps alike on every laptop: each of its
// sub-folders that holds a "quorvex.log" (or "QUORVEX.LOG") is a station,
// named by its folder. The logs of the other stations are only ever read,
// never written, and whatever lies in their folders is treated as hostile: a
// FIFO is never waited on, a huge file is not read, a file that is not a log
// or cannot be read is skipped with the reason, a symbolic link that loops
// fails at once, a link out of the club folder is not followed. Nothing here
// prints, sleeps or exits.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_reader.h"
#include "platform/files/file_io.h"
#include "platform/files/text_file.h"

namespace qx {

// The most a station's log may hold to be read: 64 MiB, some 900,000 contacts.
inline constexpr std::size_t kStationLogLimit = std::size_t{64} << 20;

struct StationFolder {
    std::string name;     // the folder's name
    std::string folder;   // "club/name"
    std::string logPath;  // "club/name/quorvex.log" (or its other spelling)
};

// A station left out, and why, short enough for the notice line: "a FIFO
// (named pipe)", "not a log", "2048 MiB, too large", "unreadable, Permission
// denied", "a link loop".
struct SkippedStation {
    std::string name;
    std::string reason;
};

struct ClubScan {
    std::vector<StationFolder> stations;  // sorted by name
    std::vector<SkippedStation> skipped;
};

// The names of the club folder's entries that are not regular files and do
// not begin with a dot (Syncthing's own), sorted: the candidate station folders.
std::vector<std::string> SubFolderNames(const std::string& club, FileOps& ops = DefaultFileOps());

// The stations of the club folder. The folder `own` (the program's own
// station, where it writes its log) is not among them; it need not lie in the
// club folder. Folders without a log are not stations; names beginning with a
// dot (Syncthing's own) are passed over.
ClubScan ScanClubFolder(const std::string& club, const std::string& own,
                        FileOps& ops = DefaultFileOps());

// The station folder of that name, whether it is a station now (a log in it),
// or the reason it is skipped; nothing at all when it holds no log.
struct StationLookup {
    std::optional<StationFolder> station;
    std::optional<SkippedStation> skipped;
};
StationLookup LookAtStationFolder(const std::string& club, const std::string& name,
                                  FileOps& ops = DefaultFileOps());

// A station's log as read: the bytes, the entries as views into them (see
// LogViews), and the stamp of the version read.
struct StationLog {
    std::unique_ptr<std::string> bytes;
    LogViews reading;
    FileStamp stamp;
};

// Reads a station's log as a peer's file (see peer_file.h), or says why it is
// skipped (as SkippedStation): its real place outside the club folder `club`,
// not a regular file (a FIFO, a device; never opened), more than
// kStationLogLimit bytes, not readable (the system's reason), or not a log:
// NUL bytes in it, or fewer than half of its entries contact lines with a
// band/mode of the table.
Result<StationLog, std::string> ReadStationLog(const std::string& path, const std::string& club,
                                               FileOps& ops = DefaultFileOps());

// Syncthing's conflict copies of the file `fileName` in `folder`, regular
// files only: for "name.ext", "name.sync-conflict-*.ext" in any letter case,
// with something in place of the *; their names, sorted.
std::vector<std::string> SyncConflictCopies(const std::string& folder, std::string_view fileName,
                                            FileOps& ops = DefaultFileOps());
// Those of the log in `folder`: "quorvex.sync-conflict-*.log".
std::vector<std::string> ConflictCopies(const std::string& folder, FileOps& ops = DefaultFileOps());

}  // namespace qx
