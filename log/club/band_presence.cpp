// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/band_presence.h"

#include <algorithm>

#include "platform/text/fit_text.h"

namespace qx {

StationPresence PresenceOf(const std::string& station, const FoundMark& found, bool gota,
                           std::int64_t now) {
    StationPresence p{.station = station, .mark = found.mark};
    const StationMark& mark = found.mark;
    p.heardSeconds = std::max<std::int64_t>(0, now - found.arrived);
    auto age = [&](std::int64_t at) {
        return std::max<std::int64_t>(0, mark.clock - at) + p.heardSeconds;
    };
    if (!mark.bandMode.empty()) p.onBandSeconds = age(mark.bandModeSince);
    if (mark.lastContact > 0) p.sinceContact = age(mark.lastContact);
    if (gota)
        p.presence = Presence::gota;
    else if (p.heardSeconds >= kMarkOldSeconds)
        p.presence = Presence::old;
    else if (mark.bandMode.empty())
        p.presence = Presence::noBand;
    else if (std::min(p.onBandSeconds, p.sinceContact < 0 ? p.onBandSeconds : p.sinceContact) >=
             kOffTheAirSeconds)
        p.presence = Presence::idle;
    else
        p.presence = Presence::onAir;
    return p;
}

BandMapNotices ComposeBandMapNotices(const StationPresence& own,
                                     const std::vector<StationPresence>& others,
                                     const std::string& fieldDayClass, int transmitters,
                                     std::size_t width) {
    BandMapNotices notices;
    if (own.presence == Presence::gota) return notices;
    std::size_t onAir = own.presence == Presence::onAir;
    std::vector<std::string> sharing;
    for (const StationPresence& other : others) {
        if (other.presence != Presence::onAir) continue;
        ++onAir;
        if (own.mark.bandMode.empty() || other.mark.bandMode != own.mark.bandMode) continue;
        // A long folder name keeps its end, which tells it apart, and leaves
        // the row room for the operator and the time.
        std::string at = FitMiddle(other.station, 20);
        // The operator's time on the band goes with the operator.
        if (!other.mark.operatorCall.empty())
            at += ", " + other.mark.operatorCall + ", " + DurationText(other.onBandSeconds);
        sharing.push_back(std::move(at));
    }
    if (!sharing.empty()) {
        const std::string head = own.mark.bandMode + " also at ";
        notices.shared =
            head + JoinWithin(sharing, width > head.size() ? width - head.size() : 0, "; ");
    }
    if (transmitters > 0 && onAir > static_cast<std::size_t>(transmitters))
        notices.exceeded = std::to_string(onAir) + " stations on the air; " + fieldDayClass +
                           " allows " + std::to_string(transmitters);
    return notices;
}

}  // namespace qx
