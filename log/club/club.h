// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club as this laptop sees it: the other stations' logs in the club
// folder, read at start and again whenever one changes on disk, in the dupe
// index together with the station's own contacts (which the program feeds in
// as it records and deletes them); the other stations' marks for the clock
// comparison; and what the operator should be told of them (a station
// skipped, a conflict copy of the own log).
//
// Nothing of another station's folder is ever written, and nothing there can
// stop or hang the program: see club_folder.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/club_folder.h"
#include "log/club/club_clock.h"
#include "log/club/club_news.h"
#include "log/club/dupe_index.h"
#include "platform/files/directory_watcher.h"

namespace qx {

// "MERGED 20260627-140506-ABCDEFG.log: 6 entries came in", when the copy is merged.
std::string ConflictMergedNotice(const std::string& name, std::size_t added);

class Club {
public:
    // `club` is the club folder, or empty for the own log alone; `own` the
    // folder of the own log, `ownStation` its station name (its folder's name).
    Club(std::string club, std::string own, std::string ownStation,
         FileOps& ops = DefaultFileOps());

    // Reads every other station's log, starts watching the club folder and
    // looks for conflict copies of the own log. Say what `Messages` then holds.
    void Start();

    DupeIndex& Index() { return index_; }
    const DupeIndex& Index() const { return index_; }
    StationId OwnStation() const { return own_; }
    bool HasClubFolder() const { return !club_.empty(); }

    // Readable when the club folder changed; -1 when it is not watched.
    int WatchFd() const { return watcher_ ? watcher_->Fd() : -1; }
    // Collects what changed and reads again the logs that did. True when the
    // index or the marks changed.
    bool OnWatchReadable();
    // Looks at every station folder again (also when no watch could be set).
    // A club folder that cannot be listed (removed, unmounted) keeps the
    // stations as last read, and says so.
    bool RescanAll();
    // Called about every minute: when the club folder is not watched (the
    // watch could not be set, the folder went) it is watched again once it
    // is back, and read again; folders the system's limit of watches left
    // unwatched are looked at. True when the index or the marks changed;
    // `WatchFd` may then be another descriptor.
    bool KeepWatching();

    // A station's log missing for a moment (Syncthing replacing it) keeps its
    // last good reading until the log is back or has been gone this long.
    static constexpr std::int64_t kMissingGraceSeconds = 3;
    // Looks again at the stations whose log went missing a moment ago; call
    // it about every second. True when the index or the marks changed.
    bool RecheckMissing();
    // The monotonic clock, in seconds, that the grace is measured by.
    void SetMonotonicClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

    // The other stations' marks as last read, for the clock comparison.
    std::vector<StationClock> Clocks() const;
    // The stations being read, and those skipped with the reason.
    std::vector<std::string> StationNames() const;
    std::vector<SkippedStation> Skipped() const;
    // The conflict copies of the own log known now.
    const std::vector<std::string>& Conflicts() const { return conflicts_; }
    // Looks for them again (after a merge renamed one aside).
    void LookForConflicts();

    // What the operator is to be told since the last call, oldest first, for
    // the notice line: a station skipped and why, a station read again, a
    // conflict copy of the own log, the club folder's watch.
    std::vector<ClubNews> TakeNews();
    // The same in whole words: "station b skipped: a FIFO (named pipe)".
    std::vector<std::string> TakeMessages();

private:
    struct Known {
        StationId id = 0;
        std::optional<FileStamp> stamp;  // of the log as last read
        std::string skipped;             // why it is skipped now, or empty
        std::optional<FoundMark> mark;
        std::optional<std::int64_t> missingSince;  // when its log went missing
    };
    // Whether the station's reading is kept while its log is missing.
    bool KeepWhileMissing(Known& known, const std::string& folder);
    bool LookAt(const std::string& name);
    bool Forget(const std::string& name);
    bool Watch();
    void SayUnwatched();

    FileOps* ops_;
    std::string club_;
    std::string ownFolder_;
    std::string ownName_;
    DupeIndex index_;
    StationId own_ = 0;
    std::map<std::string, Known> stations_;
    std::optional<DirectoryWatcher> watcher_;
    std::vector<std::string> conflicts_;
    std::vector<ClubNews> messages_;
    bool watchLost_ = false;
    bool clubUnreadable_ = false;
    std::map<std::string, int> unwatchedSaid_;
    std::function<std::int64_t()> now_;
};

}  // namespace qx
