// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/club.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/log_file.h"

namespace qx {

// Keeps the other stations' logs and marks in step with the club folder. The first scan, the
// watch, the minute's check and the recheck of missing logs all lead to LookAt, which compares one
// folder with what stations_ holds for it and replaces that station's contacts in the index when
// its log changed. Forget drops a station. News for the operator queues in messages_ until it is
// taken. The bools passed up from LookAt and Forget tell callers that contacts or marks may have
// changed.
std::string ConflictMergedNotice(const std::string& name, std::size_t added) {
    constexpr std::string_view kPrefix = "quorvex.sync-conflict-";
    return "MERGED " + name.substr(std::min(name.size(), kPrefix.size())) + ": " +
           std::to_string(added) + (added == 1 ? " entry" : " entries") + " came in";
}

Club::Club(std::string club, std::string own, std::string ownStation, FileOps& ops)
    : ops_(&ops),
      club_(std::move(club)),
      ownFolder_(std::move(own)),
      ownName_(std::move(ownStation)),
      now_([] {
          // A steady clock, so that setting the laptop's time neither stretches nor cuts short the
          // grace for a missing log.
          return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
      }) {
    own_ = index_.Station(ownName_);
}

bool Club::KeepWhileMissing(Known& known, const std::string& folder) {
    struct stat info {};
    // Only a log that was read before, and so has a stamp, can go missing, and only ENOENT counts:
    // a log that is there but fails otherwise gets no grace.
    const bool missing =
        known.stamp &&
        ops_->Lstat(JoinPath(folder, FindLogName(folder, *ops_)).c_str(), &info) != 0 &&
        errno == ENOENT;
    if (!missing) {
        known.missingSince.reset();
        return false;
    }
    const std::int64_t now = now_();
    if (!known.missingSince) known.missingSince = now;
    // With a grace of 3 seconds, a log first missed at 100 is still kept at 102 and given up at
    // 103.
    if (now - *known.missingSince < kMissingGraceSeconds) return true;
    known.missingSince.reset();
    return false;
}

bool Club::RecheckMissing() {
    // The names are copied first because LookAt can erase from stations_, which would invalidate
    // an iterator standing on that entry.
    std::vector<std::string> missing;
    for (const auto& [name, known] : stations_)
        if (known.missingSince) missing.push_back(name);
    bool changed = false;
    for (const std::string& name : missing) changed |= LookAt(name);
    return changed;
}

void Club::Start() {
    LookForConflicts();
    if (club_.empty()) return;
    // The watch is set before the scan: a log that changes while the scan runs is then reported by
    // the watch, where the other order would leave a gap between the two.
    Watch();
    RescanAll();
}

bool Club::Watch() {
    auto watcher = DirectoryWatcher::Open(club_);
    if (!watcher) {
        // The loss is told once. watchLost_ stays set through the failed retries, which add no
        // news, until a watch is set again.
        if (!watchLost_)
            messages_.push_back({ClubNews::Kind::folderNotWatched, "", watcher.error().Reason()});
        watchLost_ = true;
        return false;
    }
    watcher_.emplace(std::move(watcher.value()));
    if (watchLost_) messages_.push_back({ClubNews::Kind::folderWatchedAgain});
    watchLost_ = false;
    SayUnwatched();
    return true;
}

// Station folders past the system's limit of watches, named once each.
void Club::SayUnwatched() {
    if (!watcher_) return;
    for (const auto& [name, error] : watcher_->Unwatched())
        if (unwatchedSaid_.try_emplace(name, error).second)
            messages_.push_back({ClubNews::Kind::stationNotWatched, name, std::strerror(error)});
    // A station that is watched again is dropped here, so that it is named anew should it lose its
    // watch later.
    std::erase_if(unwatchedSaid_,
                  [&](const auto& said) { return !watcher_->Unwatched().contains(said.first); });
}

bool Club::KeepWatching() {
    if (club_.empty()) return false;
    if (watchLost_) {
        // Without a watch, the stations are looked at once a minute.
        const bool watched = Watch();
        // RescanAll stands on the left so that it runs even when the watch was just set; what
        // changed while nothing was watched is picked up only by this scan.
        return RescanAll() || watched;
    }
    if (watcher_ && !watcher_->Unwatched().empty()) return RescanAll();
    return false;
}

bool Club::RescanAll() {
    if (club_.empty()) return false;
    auto listed = ops_->ListDirectory(club_);
    if (!listed) {
        // Gone or unmounted: its stations' contacts still tell dupes.
        if (!clubUnreadable_)
            messages_.push_back({ClubNews::Kind::folderUnreadable, "", listed.error().Reason()});
        clubUnreadable_ = true;
        return false;
    }
    if (clubUnreadable_) messages_.push_back({ClubNews::Kind::folderReadAgain});
    clubUnreadable_ = false;
    bool changed = false;
    const std::vector<std::string> seen = SubFolderNames(club_, *ops_);
    for (const std::string& name : seen) changed |= LookAt(name);
    std::vector<std::string> gone;
    // Stations whose folder is no longer listed. They are gathered before any is forgotten, since
    // Forget erases from the map this loop walks.
    for (const auto& [name, known] : stations_)
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) gone.push_back(name);
    for (const std::string& name : gone) changed |= Forget(name);
    return changed;
}

bool Club::Forget(const std::string& name) {
    auto it = stations_.find(name);
    if (it == stations_.end()) return false;
    // Must be worked out before the contacts are replaced and the entry erased. A station that had
    // neither contacts nor a mark goes without counting as a change.
    const bool had = index_.Contacts(it->second.id) > 0 || it->second.mark;
    index_.Replace(it->second.id, {});
    stations_.erase(it);
    return had;
}

// Reads the station's log again when it is not the version read last.
bool Club::LookAt(const std::string& name) {
    const std::string folder = JoinPath(club_, name);
    // Changes in the own folder arrive here like any other station's when it lies in the club
    // folder, which makes this the moment to look for new conflict copies.
    if (SameDirectory(*ops_, folder, ownFolder_)) {
        // Also a station folder replaced by a link to the own one: what was
        // read of it is no station's any more, and the own log is not read.
        LookForConflicts();
        return Forget(name);
    }
    StationLookup found = LookAtStationFolder(club_, name, *ops_);
    // A station of the own station's name elsewhere (the own folder outside
    // the club folder) would mix with the own contacts in the index.
    if (name == ownName_ && (found.station || found.skipped)) {
        found.station.reset();
        found.skipped = SkippedStation{name, "the name of this station"};
    }
    auto mark = ReadStationMark(folder, *ops_);
    auto known_ = stations_.find(name);
    if (!found.station && known_ != stations_.end() && KeepWhileMissing(known_->second, folder))
        return false;
    // A folder with neither log nor mark is no station; one with a mark
    // alone is a laptop that has not logged yet.
    if (!found.station && !found.skipped && !mark) return Forget(name);
    auto [it, added] = stations_.try_emplace(name);
    Known& known = it->second;
    // A folder with the own station's name gets an index name of its own, "b'" for "b", because
    // emptying its contacts below under the plain name would hit the operator's own.
    if (added) known.id = index_.Station(name == ownName_ ? name + "'" : name);
    bool changed = false;
    // The order of the tests matters: once both sides are known to have or lack a mark, a mark
    // here means known.mark can be dereferenced. A new arrival time alone counts as a change,
    // since ages are measured from it.
    if (mark.has_value() != known.mark.has_value() ||
        (mark && (mark->mark != known.mark->mark || mark->arrived != known.mark->arrived))) {
        known.mark = std::move(mark);
        changed = true;
        // Its contacts' times in this laptop's local time, by the two zones then.
        if (known.mark)
            index_.SetZoneShift(known.id, ThisUtcOffsetMinutes(known.mark->mark.clock) -
                                              known.mark->mark.utcOffsetMinutes);
    }
    // Takes the station's contacts out of the index and forgets the stamp, so that the log is read
    // in full once it can be read again. The reason is told only when it differs from the last
    // one; rescans would otherwise repeat it.
    auto skip = [&](const std::string& reason) {
        if (index_.Contacts(known.id) > 0) changed = true;
        index_.Replace(known.id, {});
        known.stamp.reset();
        if (reason != known.skipped)
            messages_.push_back({ClubNews::Kind::stationSkipped, name, reason});
        known.skipped = reason;
    };
    if (found.skipped) {
        skip(found.skipped->reason);
        return changed;
    }
    // A mark without a log: the station stays known for its mark, with no contacts and no stamp.
    if (!found.station) {
        if (index_.Contacts(known.id) > 0) changed = true;
        index_.Replace(known.id, {});
        known.stamp.reset();
        return changed;
    }
    struct stat info {};
    // An equal stamp means the version already in the index, so the costly read is left out. When
    // Stat fails, the read below is still tried and deals with the failure.
    if (ops_->Stat(found.station->logPath.c_str(), &info) == 0 && known.stamp &&
        *known.stamp == FileStamp::Of(info))
        return changed;
    auto log = ReadStationLog(found.station->logPath, club_, *ops_);
    if (!log) {
        // Gone between the look and the read: as briefly missing.
        if (KeepWhileMissing(known, folder)) return changed;
        skip(log.error());
        return changed;
    }
    known.missingSince.reset();
    if (!known.skipped.empty()) messages_.push_back({ClubNews::Kind::stationReadAgain, name});
    known.skipped.clear();
    // The stamp comes from the read itself, not from the Stat above, so it belongs to the entries
    // that go into the index.
    known.stamp = log.value().stamp;
    index_.Replace(known.id, log.value().reading.entries);
    return true;
}

bool Club::OnWatchReadable() {
    if (!watcher_) return false;
    const FolderChanges changes = watcher_->Collect();
    SayUnwatched();
    if (changes.folderGone) {
        // Nothing more comes from this watch: the minute's check sets a new one.
        watchLost_ = true;
        messages_.push_back(
            {ClubNews::Kind::folderNotWatched, "", "it was removed, renamed or unmounted"});
        return RescanAll();
    }
    // When single files cannot be told apart, or folders came or went, every station is looked at;
    // otherwise only the folders named in the changes.
    if (changes.everything || changes.foldersChanged) return RescanAll();
    bool changed = false;
    for (const auto& [folder, files] : changes.files) changed |= LookAt(folder);
    return changed;
}

void Club::LookForConflicts() {
    std::vector<std::string> now = ConflictCopies(ownFolder_, *ops_);
    for (const std::string& name : now)
        if (std::find(conflicts_.begin(), conflicts_.end(), name) == conflicts_.end())
            messages_.push_back({ClubNews::Kind::conflictCopy, "", name});
    // The whole list is replaced, so a copy that vanishes and later returns is told again.
    conflicts_ = std::move(now);
}

std::vector<StationClock> Club::Clocks() const {
    std::vector<StationClock> clocks;
    for (const auto& [name, known] : stations_)
        if (known.mark) clocks.push_back({name, *known.mark});
    return clocks;
}

std::vector<std::string> Club::StationNames() const {
    std::vector<std::string> names;
    // A laptop that has a mark but no log yet is listed too, as it has no reason for being
    // skipped.
    for (const auto& [name, known] : stations_)
        if (known.skipped.empty()) names.push_back(name);
    return names;
}

std::vector<SkippedStation> Club::Skipped() const {
    std::vector<SkippedStation> skipped;
    for (const auto& [name, known] : stations_)
        if (!known.skipped.empty()) skipped.push_back({name, known.skipped});
    return skipped;
}

// Taking empties the queue. TakeMessages draws on the same one, so whichever is called first
// leaves nothing for the other.
std::vector<ClubNews> Club::TakeNews() { return std::exchange(messages_, {}); }

std::vector<std::string> Club::TakeMessages() {
    std::vector<std::string> texts;
    for (const ClubNews& news : TakeNews()) texts.push_back(WholeText(news));
    return texts;
}

}  // namespace qx
