// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/station_keeper.h"

#include <utility>

namespace qx {

StationKeeper::StationKeeper(std::string folder, std::string station, std::string laptop,
                             FileOps& ops)
    : ops_(&ops),
      folder_(std::move(folder)),
      station_(std::move(station)),
      laptop_(std::move(laptop)) {}

StationKeeper::~StationKeeper() { Release(); }

void StationKeeper::Say(std::string message) {
    if (message == lastSaid_) return;
    lastSaid_ = message;
    message_ = std::move(message);
}

std::optional<std::string> StationKeeper::Claim(bool takeOver, std::int64_t now) {
    const auto found = ReadStationMark(folder_, *ops_);
    if (auto refusal = StationInUse(found, station_, laptop_, now)) {
        if (!takeOver) return refusal;
        tookOverFrom_ = found->mark;
    }
    since_ = now;
    claimed_ = true;
    Refresh(now);
    return std::nullopt;
}

std::optional<FoundMark> StationKeeper::Refresh(std::int64_t now) {
    if (!claimed_ || lost_) return std::nullopt;
    const auto found = ReadStationMark(folder_, *ops_);
    if (found && found->mark.laptop != laptop_ &&
        (!tookOverFrom_ || found->mark != *tookOverFrom_)) {
        lost_ = true;
        lostTo_ = "STOP: " + found->mark.laptop + " took station " + station_ + " over";
        Say(lostTo_);
        return std::nullopt;
    }
    const StationMark mark{laptop_, since_, now, ThisTimeZoneName(), ThisUtcOffsetMinutes(now)};
    auto written = WriteStationMark(folder_, mark, *ops_);
    if (!written) {
        Say("laptop mark not written: " + written.error().Reason());
        return std::nullopt;
    }
    lastSaid_.clear();
    last_ = written.value();
    return last_;
}

void StationKeeper::Release() {
    if (!claimed_ || lost_) return;
    claimed_ = false;
    RemoveStationMark(folder_, laptop_, *ops_);
}

}  // namespace qx
