// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/station_keeper.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace qx {

// Holds a station folder for one run on one laptop through a mark file that is written there and
// read again. Look decides whether a claim may go ahead, and Claim settles the claim number and
// writes the mark. Refresh, WriteOnAir and Check keep it up afterwards and do nothing before a
// claim. When a mark in the folder outranks this run's, Lose sets lost_, and from then on those
// three and Release leave the folder alone.
StationKeeper::StationKeeper(std::string folder, std::string station, std::string laptop,
                             FileOps& ops, std::string run)
    : ops_(&ops),
      folder_(std::move(folder)),
      station_(std::move(station)),
      laptop_(std::move(laptop)),
      run_(std::move(run)) {}

// Release still uses the FileOps passed in, held only by pointer, so that object must outlive this
// one.
StationKeeper::~StationKeeper() { Release(); }

void StationKeeper::Say(std::string message) {
    // A failure that repeats at each write is announced once. Write clears lastSaid_ when it
    // succeeds, so the same failure later is announced again.
    if (message == lastSaid_) return;
    lastSaid_ = message;
    message_ = std::move(message);
}

// Builds the mark from the current state. Where it is only compared and not written, callers pass
// 0 for `now`.
StationMark StationKeeper::Mine(std::int64_t now) const {
    return {laptop_,
            since_,
            now,
            ThisTimeZoneName(),
            ThisUtcOffsetMinutes(now),
            run_,
            ThisBootId(),
            static_cast<long>(::getpid()),
            claim_,
            onAir_.bandMode,
            onAir_.bandMode.empty() ? 0 : bandModeSince_,
            onAir_.operatorCall,
            onAir_.lastContact};
}

void StationKeeper::SetOnAir(const OnAir& onAir, std::int64_t now) {
    if (onAir == onAir_) return;
    // Only a change of band/mode restarts its time; a new operator or contact leaves it alone.
    if (onAir.bandMode != onAir_.bandMode) bandModeSince_ = now;
    onAir_ = onAir;
    onAirChanged_ = true;
}

std::optional<FoundMark> StationKeeper::WriteOnAir(std::int64_t now) {
    if (!onAirChanged_ || !claimed_ || lost_) return std::nullopt;
    onAirChanged_ = false;
    return Refresh(now);
}

Result<StationKeeper::ClaimPlan, std::string> StationKeeper::Look(bool takeOver, std::int64_t now) {
    ClaimPlan plan;
    plan.found = ReadStationMark(folder_, *ops_);
    if (!plan.found) return plan;
    const StationMark& mark = plan.found->mark;
    if (mark.laptop != laptop_) {
        if (!takeOver) return *StationInUse(plan.found, station_, laptop_, now);
        plan.kind = ClaimKind::takeOver;
        return plan;
    }
    // This laptop's name: a run that has ended leaves its mark to be taken
    // back; one that may be running (a clone, or a copy of the station
    // folder on this laptop) is another writer.
    const bool mayRun = !mark.run.empty() && mark.run != run_ && !RunEndedHere(mark) &&
                        (mark.boot == ThisBootId() || MarkIsFresh(mark, now));
    // Another run's mark blocks the claim if that run hasn't ended here and the mark is either
    // from this boot or still fresh. A stale mark from an earlier boot counts as a leftover and
    // needs no takeover.
    if (mayRun && !takeOver) return AnotherRunOfThisLaptop(mark, station_, now);
    plan.kind = mayRun ? ClaimKind::takeOver : ClaimKind::leftover;
    return plan;
}

void StationKeeper::Claim(const ClaimPlan& plan, std::int64_t now) {
    long claim = 1;
    if (plan.found) claim = std::max(1L, plan.found->mark.claim);
    if (plan.kind == ClaimKind::takeOver) {
        // Look sets takeOver only when it found a mark, so plan.found has a value here.
        tookOverFrom_ = plan.found->mark;
        // One more than any mark of the station seen here, conflict copies too.
        for (const auto& [name, copy] : ConflictMarks()) claim = std::max(claim, copy.claim);
        // With a mark at claim 3 and a conflict copy at 5, a takeover claims 6, while taking back
        // a leftover at 3 stays at 3.
        ++claim;
    }
    // The mark replaced never holds the station against this run, wherever it turns up again.
    if (plan.found) replaced_ = plan.found->mark;
    // These fields must be set before Refresh: it returns at once unless claimed_ is set, builds
    // this run's mark from claim_ and since_, and passes over the replaced mark.
    claim_ = claim;
    since_ = now;
    claimed_ = true;
    Refresh(now);
}

std::optional<std::string> StationKeeper::Claim(bool takeOver, std::int64_t now) {
    auto plan = Look(takeOver, now);
    if (!plan) return plan.error();
    Claim(plan.value(), now);
    return std::nullopt;
}

std::vector<std::pair<std::string, StationMark>> StationKeeper::ConflictMarks() const {
    std::vector<std::pair<std::string, StationMark>> marks;
    for (std::string& name : MarkConflictCopies(folder_, *ops_))
        if (auto copy = ReadMarkFile(JoinPath(folder_, name), *ops_))
            marks.emplace_back(std::move(name), std::move(*copy));
    return marks;
}

std::optional<StationMark> StationKeeper::Outranked(
    const StationMark& mine, const std::optional<FoundMark>& found,
    const std::vector<std::pair<std::string, StationMark>>& copies) const {
    // The strongest of the outranking marks is kept, so the holder named is the one that beats the
    // others too.
    std::optional<StationMark> best;
    auto consider = [&](const StationMark& mark) {
        if (SameRun(mark, mine) || (replaced_ && SameRun(mark, *replaced_)) ||
            !Outranks(mark, mine))
            return;
        if (!best || Outranks(mark, *best)) best = mark;
    };
    if (found) consider(found->mark);
    for (const auto& [name, copy] : copies) consider(copy);
    return best;
}

void StationKeeper::Lose(const StationMark& holder) {
    lost_ = true;
    holder_ = holder;
    lostTo_ = "STOP: " + holder.laptop + " took station " + station_ + " over";
    Say(lostTo_);
}

std::optional<FoundMark> StationKeeper::Write(std::int64_t now) {
    auto written = WriteStationMark(folder_, Mine(now), *ops_);
    if (!written) {
        Say("laptop mark not written: " + written.error().Reason());
        // After a failed write last_ keeps the earlier mark and no conflict copy is removed.
        return std::nullopt;
    }
    lastSaid_.clear();
    last_ = written.value();
    // The copies of marks this run outranks, its own older ones too, have had their say.
    for (const auto& [name, copy] : ConflictMarks())
        if (SameRun(copy, last_->mark) || (replaced_ && SameRun(copy, *replaced_)) ||
            Outranks(last_->mark, copy))
            (void)ops_->Unlink(JoinPath(folder_, name).c_str());
    return last_;
}

std::optional<FoundMark> StationKeeper::Refresh(std::int64_t now) {
    if (!claimed_ || lost_) return std::nullopt;
    const auto found = ReadStationMark(folder_, *ops_);
    // The folder is read before the write, so a stronger mark found there is not overwritten.
    if (auto holder = Outranked(Mine(0), found, ConflictMarks())) {
        Lose(*holder);
        return std::nullopt;
    }
    return Write(now);
}

bool StationKeeper::Check(std::int64_t now) {
    if (!claimed_ || lost_) return false;
    const auto found = ReadStationMark(folder_, *ops_);
    const auto copies = ConflictMarks();
    const StationMark mine = Mine(0);
    if (auto holder = Outranked(mine, found, copies)) {
        Lose(*holder);
        // True is returned just once, at the check that finds the loss; later calls stop at lost_.
        return true;
    }
    const bool mineThere = found && SameRun(found->mark, mine);
    // The write is seen by the folder's watch too: once a second at most.
    if ((!mineThere || !copies.empty()) && now != lastCheckWrite_) {
        // Noted before the write, so a failed attempt also uses up this second.
        lastCheckWrite_ = now;
        // Keeps the clock reading the mark last had: this is no refresh.
        (void)Write(last_ ? last_->mark.clock : now);
    }
    return false;
}

void StationKeeper::Release() {
    if (!claimed_ || lost_) return;
    // Cleared first, so the destructor does nothing after an explicit Release.
    claimed_ = false;
    auto found = ReadStationMark(folder_, *ops_);
    // The mark is removed only if it is this run's own; one written by another run stays.
    if (found && SameRun(found->mark, Mine(0)))
        (void)ops_->Unlink(JoinPath(folder_, kStationMarkName).c_str());
}

}  // namespace qx
