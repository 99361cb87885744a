// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The own station's mark, kept while the program runs: claimed at start
// (refused when another laptop's mark is there, unless taking over), written
// anew with the clock reading about every minute, removed at the end. A mark
// of another laptop found in its place later (that laptop took the station
// over) is never overwritten.
#include <cstdint>
#include <optional>
#include <string>

#include "log/club/station_mark.h"

namespace qx {

// How often the mark is written anew.
inline constexpr int kMarkRefreshSeconds = 60;

class StationKeeper {
public:
    StationKeeper(std::string folder, std::string station, std::string laptop,
                  FileOps& ops = DefaultFileOps());
    ~StationKeeper();
    StationKeeper(const StationKeeper&) = delete;
    StationKeeper& operator=(const StationKeeper&) = delete;

    // Claims the station for this laptop: nothing when it may start (the
    // mark then written), otherwise why not (see StationInUse). With
    // `takeOver`, another laptop's mark is replaced and `TookOverFrom` names it.
    std::optional<std::string> Claim(bool takeOver, std::int64_t now);
    const std::optional<StationMark>& TookOverFrom() const { return tookOverFrom_; }

    // Writes the mark anew with the clock reading `now`. The mark as it then
    // lies on this disk, or nothing when it could not be written or another
    // laptop's mark is there now; `Message` says why, once.
    std::optional<FoundMark> Refresh(std::int64_t now);
    std::string TakeMessage() { return std::exchange(message_, {}); }
    // While another laptop's mark holds the station, what the operator must
    // keep seeing ("STOP: spare took station a over"); empty otherwise.
    const std::string& LostTo() const { return lostTo_; }
    // The mark as this keeper last wrote it.
    const std::optional<FoundMark>& Last() const { return last_; }

    // Removes the mark, when it is still this laptop's. Also on destruction.
    void Release();

    const std::string& Laptop() const { return laptop_; }

private:
    void Say(std::string message);

    FileOps* ops_;
    std::string folder_;
    std::string station_;
    std::string laptop_;
    std::int64_t since_ = 0;
    bool claimed_ = false;
    bool lost_ = false;
    std::optional<StationMark> tookOverFrom_;
    std::optional<FoundMark> last_;
    std::string message_;
    std::string lastSaid_;
    std::string lostTo_;
};

}  // namespace qx
