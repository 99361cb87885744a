// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/dupe_notice.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/band_modes.h"
#include "platform/text/fit_text.h"

namespace qx {
namespace {

// "HH:MM:SS MM-DD-YYYY" as a text that sorts in time order: YYYYMMDDHHMMSS.
// A stamp of another form sorts after every proper one, by its text.
std::string SortableStamp(std::string_view stamp) {
    if (stamp.size() != 19) return "~" + std::string(stamp);
    return std::string(stamp.substr(15, 4)) + std::string(stamp.substr(9, 2)) +
           std::string(stamp.substr(12, 2)) + std::string(stamp.substr(0, 8));
}

// "14:05 06-27" of "14:05:07 06-27-2026": what fits the line; another form as it is.
std::string ShortStamp(std::string_view stamp) {
    if (stamp.size() != 19) return std::string(stamp);
    return std::string(stamp.substr(0, 5)) + " " + std::string(stamp.substr(9, 5));
}

std::string BandModeName(const std::optional<std::uint8_t>& index) {
    return index ? BandModeTable()[*index] : std::string("?");
}

// A station's folder name in a notice: long ones keep their head and end.
constexpr std::size_t kStationColumns = 16;

}  // namespace

DupeNotice ComposeDupeNotice(const DupeIndex& index, std::string_view callSign,
                             std::string_view bandMode, std::size_t width) {
    const std::vector<DupeHit> hits = index.Lookup(callSign);
    if (hits.empty()) return {};
    const std::string call = CallKey(callSign);
    const auto current = BandAndModeOf(bandMode);
    std::vector<const DupeHit*> dupes;
    for (const DupeHit& hit : hits)
        if (current && hit.bandMode && index.SameDupeSet(hit.station) &&
            BandAndModeOf(BandModeTable()[*hit.bandMode]) == current)
            dupes.push_back(&hit);
    if (!dupes.empty()) {
        const DupeHit& first =
            **std::min_element(dupes.begin(), dupes.end(), [](const DupeHit* a, const DupeHit* b) {
                return SortableStamp(a->stamp) < SortableStamp(b->stamp);
            });
        const std::string head = "DUPE " + call + " " + BandModeName(first.bandMode) + ": ";
        std::string tail = " " + ShortStamp(first.stamp);
        if (dupes.size() > 1) tail += " +" + std::to_string(dupes.size() - 1);
        // The station's name gives way first, the call and the band/mode never.
        const std::size_t room =
            width > head.size() + tail.size() + 2 ? width - head.size() - tail.size() : 2;
        const std::string station = FitMiddle(index.StationName(first.station), room);
        return {DupeNotice::Kind::dupe, FitEnd(head + station + tail, width)};
    }
    // Band/mode (in the table's order) -> the stations that worked the call there.
    std::map<int, std::vector<std::string>> worked;
    for (const DupeHit& hit : hits) {
        auto& stations = worked[hit.bandMode ? *hit.bandMode : 1000];
        const std::string& name = index.StationName(hit.station);
        if (std::find(stations.begin(), stations.end(), name) == stations.end())
            stations.push_back(name);
    }
    const std::string head = call + " worked ";
    std::vector<std::string> bandModes;
    for (auto& [bm, stations] : worked) {
        std::vector<std::string> names;
        for (const std::string& name : stations) names.push_back(FitMiddle(name, kStationColumns));
        bandModes.push_back(
            BandModeName(bm == 1000 ? std::nullopt
                                    : std::optional<std::uint8_t>(static_cast<std::uint8_t>(bm))) +
            " (" + JoinWithin(names, kStationColumns * 2) + ")");
    }
    const std::size_t room = width > head.size() ? width - head.size() : 0;
    return {DupeNotice::Kind::otherBandModes, FitEnd(head + JoinWithin(bandModes, room), width)};
}

}  // namespace qx
