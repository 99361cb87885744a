// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The own station's mark, kept while the program runs: claimed at start
// (refused when another laptop's mark is there, or another run's of this
// laptop's name that may be running, unless taking over), written anew with
// the clock reading about every minute, removed at the end. A mark that
// outranks this run's (see Outranks: a later take-over) found in its place or
// in a conflict copy beside it means another laptop holds the station: the
// keeper then never writes the mark again. A mark this run outranks (a
// revived laptop that had not heard of the take-over) is written over at
// once, and its conflict copies removed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "log/club/station_mark.h"
#include "platform/files/file_io.h"

namespace qx {

// How often the mark is written anew.
inline constexpr int kMarkRefreshSeconds = 60;

class StationKeeper {
public:
    // `run` tells this run apart from others of the same laptop's name.
    StationKeeper(std::string folder, std::string station, std::string laptop,
                  FileOps& ops = DefaultFileOps(), std::string run = ThisRunId());
    ~StationKeeper();
    StationKeeper(const StationKeeper&) = delete;
    StationKeeper& operator=(const StationKeeper&) = delete;

    // How this run may claim the station, found before anything is written.
    enum class ClaimKind {
        fresh,     // no mark there
        leftover,  // a mark of this laptop left by a run that has ended
        takeOver,  // another laptop's mark, replaced as asked
    };
    struct ClaimPlan {
        ClaimKind kind = ClaimKind::fresh;
        std::optional<FoundMark> found;
    };
    // The plan, or why this run may not start (see StationInUse and
    // AnotherRunOfThisLaptop); `now` is this laptop's clock.
    Result<ClaimPlan, std::string> Look(bool takeOver, std::int64_t now);
    // Writes the mark by the plan.
    void Claim(const ClaimPlan& plan, std::int64_t now);
    // Both at once: nothing when the station is claimed, otherwise why not.
    std::optional<std::string> Claim(bool takeOver, std::int64_t now);
    const std::optional<StationMark>& TookOverFrom() const { return tookOverFrom_; }

    // Writes the mark anew with the clock reading `now`. The mark as it then
    // lies on this disk, or nothing when it could not be written or another
    // laptop holds the station now; `Message` says why, once.
    std::optional<FoundMark> Refresh(std::int64_t now);
    // Looks at the mark and its conflict copies as they lie now, as soon as
    // the folder changed: true when the station was just lost to another
    // laptop. An outranked mark in the mark's place is written over.
    bool Check(std::int64_t now);
    std::string TakeMessage() { return std::exchange(message_, {}); }
    // While another laptop's mark holds the station, what the operator must
    // keep seeing ("STOP: spare took station a over"); empty otherwise.
    const std::string& LostTo() const { return lostTo_; }
    // The mark that holds the station when it is lost.
    const std::optional<StationMark>& Holder() const { return holder_; }
    // The mark as this keeper last wrote it.
    const std::optional<FoundMark>& Last() const { return last_; }

    // Where the station is on the air, said in the mark. Only kept here, so
    // that a key never waits on the disk; WriteOnAir puts it in the mark.
    struct OnAir {
        std::string bandMode{};
        std::string operatorCall{};
        std::int64_t lastContact = 0;
        bool operator==(const OnAir&) const = default;
    };
    // `now` is when the band/mode was chosen, if it is another.
    void SetOnAir(const OnAir& onAir, std::int64_t now);
    // Writes the mark anew (a refresh) when where the station is on the air
    // changed since it was last written; called about every second, so that
    // the mark is written at most once a second however fast it changes.
    std::optional<FoundMark> WriteOnAir(std::int64_t now);

    // Removes the mark, when it is still this run's. Also on destruction.
    void Release();

    const std::string& Laptop() const { return laptop_; }

private:
    void Say(std::string message);
    StationMark Mine(std::int64_t now) const;
    // The conflict copies of the mark that read as marks, by file name.
    std::vector<std::pair<std::string, StationMark>> ConflictMarks() const;
    // The mark outranking `mine`, this run's, in the mark's place (`found`) or
    // among the conflict copies (`copies`).
    std::optional<StationMark> Outranked(
        const StationMark& mine, const std::optional<FoundMark>& found,
        const std::vector<std::pair<std::string, StationMark>>& copies) const;
    void Lose(const StationMark& holder);
    std::optional<FoundMark> Write(std::int64_t now);

    FileOps* ops_;
    std::string folder_;
    std::string station_;
    std::string laptop_;
    std::string run_;
    std::int64_t since_ = 0;
    std::int64_t lastCheckWrite_ = 0;
    long claim_ = 1;
    OnAir onAir_;
    std::int64_t bandModeSince_ = 0;
    bool onAirChanged_ = false;
    bool claimed_ = false;
    bool lost_ = false;
    std::optional<StationMark> tookOverFrom_;
    std::optional<StationMark> replaced_;
    std::optional<StationMark> holder_;
    std::optional<FoundMark> last_;
    std::string message_;
    std::string lastSaid_;
    std::string lostTo_;
};

}  // namespace qx
