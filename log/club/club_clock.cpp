// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/club_clock.h"

#include <date/tz.h>

#include <algorithm>
#include <map>

#include "platform/text/fit_text.h"

namespace qx {
namespace {

// Compares this laptop's clock and zone with those in the other stations' marks and words what
// differs. ClockNotices first drops marks that went stale, then judges the clocks of the rest, and
// last the zone, against the given club zone or the one most of them use. The times here are in
// seconds.
constexpr std::int64_t kStale = 180;
constexpr std::int64_t kAllowed = 60;
constexpr std::int64_t kReplicationDelay = 30;
// The columns the notice gives the stations whose clocks differ; the rest
// are counted ("a, b +2 more").
constexpr std::size_t kStationListColumns = 30;

std::string OffsetText(int minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+',
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    return text;
}

// The limits are uneven because replication makes others look behind: 61 ahead is off and 60 is
// not, while behind it takes 91.
bool OffBy(std::int64_t difference) {
    return difference > kAllowed || difference < -(kAllowed + kReplicationDelay);
}

std::string AheadOrBehind(std::int64_t difference) {
    return DurationText(difference) + (difference > 0 ? " ahead of " : " behind ");
}

}  // namespace

std::optional<int> ZoneOffsetMinutes(const std::string& name, std::int64_t at) {
    // UTC is answered without the time-zone database, so it works even where that cannot be
    // loaded. For other names locate_zone throws when the name is unknown, which becomes an empty
    // result.
    if (name == "UTC" || name == "Etc/UTC") return 0;
    try {
        const auto info =
            date::locate_zone(name)->get_info(date::sys_seconds{std::chrono::seconds{at}});
        return static_cast<int>(info.offset.count() / 60);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<std::string> ClockNotices(const FoundMark& own, const std::vector<StationClock>& others,
                                      const std::optional<ClubZone>& clubZone) {
    std::vector<std::string> notices;
    // How far each running laptop's clock is ahead of this one's.
    const std::int64_t ownLead = own.mark.clock - own.arrived;
    std::vector<std::pair<std::int64_t, const StationClock*>> running;
    for (const StationClock& other : others) {
        if (own.arrived - other.found.arrived > kStale) continue;
        running.emplace_back((other.found.mark.clock - other.found.arrived) - ownLead, &other);
    }
    std::vector<std::int64_t> differing;
    std::vector<std::string> stations;
    for (const auto& [ahead, other] : running) {
        if (!OffBy(ahead)) continue;
        differing.push_back(ahead);
        stations.push_back(other->station);
    }
    const std::string names = JoinWithin(stations, kStationListColumns);
    if (running.size() == 1 && !differing.empty()) {
        const StationClock& other = *running.front().second;
        notices.push_back("CLOCK: " + DurationText(differing.front()) + " off station " +
                          FitMiddle(other.station, kStationListColumns) + "'s clock");
    } else if (differing.size() * 2 > running.size()) {
        // Most other laptops agree that this one is off: by the middle of their differences.
        std::nth_element(differing.begin(), differing.begin() + differing.size() / 2,
                         differing.end());
        // For an even count this is the upper of the two middle values. It is how far the others
        // are ahead, hence the changed sign for this laptop.
        const std::int64_t median = differing[differing.size() / 2];
        notices.push_back("CLOCK: this laptop " + AheadOrBehind(-median) + names);
    }
    // The zone: the club's when the station file names one, else what most
    // of the running laptops use.
    std::optional<ClubZone> club = clubZone;
    if (!club && !running.empty()) {
        std::map<int, std::pair<int, std::string>> offsets;
        for (const auto& [ahead, other] : running) {
            auto& [count, name] = offsets[other->found.mark.utcOffsetMinutes];
            ++count;
            name = other->found.mark.timeZone;
        }
        auto most = std::max_element(
            offsets.begin(), offsets.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
        // A tie gives no club zone: with two laptops at different offsets, 1 * 2 > 2 fails and no
        // zone notice follows, while two of three are enough.
        const bool majority = most->second.first * 2 > static_cast<int>(running.size());
        if (majority) club = ClubZone{most->second.second, most->first};
    }
    if (club && club->utcOffsetMinutes != own.mark.utcOffsetMinutes)
        notices.push_back("TIME ZONE: " + OffsetText(own.mark.utcOffsetMinutes) + ", the club " +
                          OffsetText(club->utcOffsetMinutes));
    return notices;
}

}  // namespace qx
