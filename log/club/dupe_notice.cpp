// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/dupe_notice.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <vector>

#include "core/band_modes.h"
#include "platform/text/fit_text.h"

namespace qx {
namespace {

// "HH:MM:SS MM-DD-YYYY" as a text that sorts in time order: YYYYMMDDHHMMSS.
// A stamp of another form sorts after every proper one, by its text.
std::string SortableStamp(std::string_view stamp) {
    // "~" comes after the digits in ASCII, which puts these behind the stamps that begin with a
    // year.
    if (stamp.size() != 19) return "~" + std::string(stamp);
    // "14:05:07 06-27-2026" becomes "2026062714:05:07". The colons stay, but they stand at the
    // same places in each result and so don't disturb the order.
    return std::string(stamp.substr(15, 4)) + std::string(stamp.substr(9, 2)) +
           std::string(stamp.substr(12, 2)) + std::string(stamp.substr(0, 8));
}

// The stamp moved by `minutes`, the date with it; another form as it is.
std::string ShiftedStamp(std::string_view stamp, int minutes) {
    // With no shift the text is returned untouched, without a pass through parsing and formatting.
    if (minutes == 0 || stamp.size() != 19) return std::string(stamp);
    const std::string text(stamp);
    std::tm tm{};
    int month = 0, year = 0;
    // All six numbers must be read, otherwise the stamp is returned as it came. The month and year
    // go to locals because tm counts months from 0 and years from 1900.
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d %2d-%2d-%4d", &tm.tm_hour, &tm.tm_min, &tm.tm_sec,
                    &month, &tm.tm_mday, &year) != 6 ||
        month < 1 || year < 1900)
        return text;
    tm.tm_mon = month - 1;
    tm.tm_year = year - 1900;
    // timegm and gmtime_r both work in UTC, so no daylight saving rule of this laptop gets into
    // the sum. 23:50:00 06-27-2026 moved by 20 minutes becomes 00:10:00 06-28-2026.
    const std::time_t moved = timegm(&tm) + static_cast<std::time_t>(minutes) * 60;
    std::tm out{};
    gmtime_r(&moved, &out);
    char shown[80];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d %02d-%02d-%04d", out.tm_hour, out.tm_min,
                  out.tm_sec, out.tm_mon + 1, out.tm_mday, out.tm_year + 1900);
    return shown;
}

// "14:05 06-27" of "14:05:07 06-27-2026": what fits the line; another form as it is.
std::string ShortStamp(std::string_view stamp) {
    if (stamp.size() != 19) return std::string(stamp);
    return std::string(stamp.substr(0, 5)) + " " + std::string(stamp.substr(9, 5));
}

std::string BandModeName(const std::optional<std::uint8_t>& index) {
    // A hit without a band/mode shows as "?".
    return index ? BandModeTable()[*index] : std::string("?");
}

// A station's folder name in a notice: long ones keep their head and end.
constexpr std::size_t kStationColumns = 16;

}  // namespace

std::vector<DupeHit> LocalHits(const DupeIndex& index, std::string_view callSign,
                               const std::optional<LeftOut>& leftOut) {
    std::vector<DupeHit> hits = index.Lookup(callSign, leftOut);
    // Every time in this laptop's local time, so that they compare and read alike.
    for (DupeHit& hit : hits) hit.stamp = ShiftedStamp(hit.stamp, index.ZoneShift(hit.station));
    return hits;
}

DupeNotice ComposeDupeNotice(const DupeIndex& index, std::string_view callSign,
                             std::string_view bandMode, std::size_t width,
                             const std::optional<LeftOut>& leftOut) {
    // The stamps must be shifted just once: LocalHits does it here, and the overload called takes
    // them as they are.
    return ComposeDupeNotice(index, LocalHits(index, callSign, leftOut), callSign, bandMode, width);
}

DupeNotice ComposeDupeNotice(const DupeIndex& index, const std::vector<DupeHit>& hits,
                             std::string_view callSign, std::string_view bandMode,
                             std::size_t width) {
    if (hits.empty()) return {};
    const std::string call = CallKey(callSign);
    // Hits are compared by what BandAndModeOf gives, not by table index, so table entries with an
    // equal result match each other. If the current text gives nothing, no hit counts as a dupe
    // and the quieter line is composed instead.
    const auto current = BandAndModeOf(bandMode);
    // Pointers into `hits`, which the caller keeps alive for the whole call, so no strings are
    // copied.
    std::vector<const DupeHit*> dupes;
    for (const DupeHit& hit : hits)
        if (current && hit.bandMode && index.SameDupeSet(hit.station) &&
            BandAndModeOf(BandModeTable()[*hit.bandMode]) == current)
            dupes.push_back(&hit);
    if (!dupes.empty()) {
        // The list isn't empty here, so the iterator can be dereferenced. Of equal stamps the
        // first in hit order wins.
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
        // The test against head + tail + 2 keeps the unsigned subtraction from wrapping. With
        // width 40, an 18-character head and a 12-character tail, the name gets 10 columns; with
        // width 30 it gets the minimum of 2, and FitEnd then brings the whole line down to the
        // width.
        const std::string station = FitMiddle(index.StationName(first.station), room);
        return {DupeNotice::Kind::dupe, FitEnd(head + station + tail, width)};
    }
    // Band/mode (in the table's order) -> the stations that worked the call there.
    std::map<int, std::vector<std::string>> worked;
    for (const DupeHit& hit : hits) {
        // 1000 is above every value a uint8_t can hold, so contacts without a band/mode sort last
        // and can't be mistaken for a real index. It is turned back into an empty optional below.
        auto& stations = worked[hit.bandMode ? *hit.bandMode : 1000];
        const std::string& name = index.StationName(hit.station);
        // A station that worked the call several times on one band/mode is named once there. The
        // full names are compared, before they are cut, so two long names that look alike once
        // shortened still count as two.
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
    // A head as wide as the line or wider leaves 0, where a plain subtraction would wrap to a huge
    // room.
    const std::size_t room = width > head.size() ? width - head.size() : 0;
    return {DupeNotice::Kind::otherBandModes, FitEnd(head + JoinWithin(bandModes, room), width)};
}

}  // namespace qx

namespace qx {

CallHistory ComposeCallHistory(const DupeIndex& index, std::string_view callSign, std::size_t width,
                               const std::optional<LeftOut>& leftOut) {
    return ComposeCallHistory(index, LocalHits(index, callSign, leftOut), callSign, width);
}

CallHistory ComposeCallHistory(const DupeIndex& index, const std::vector<DupeHit>& hits,
                               std::string_view callSign, std::size_t width) {
    const DupeHit* newest = nullptr;
    std::string newestStamp;
    for (const DupeHit& hit : hits) {
        // A newer contact without an exchange doesn't hide an older one that has it.
        if (hit.exchange.empty()) continue;
        std::string stamp = SortableStamp(hit.stamp);
        // Strictly later, so of equal stamps the first hit is kept. The sortable text is stored
        // beside the pointer to avoid building it again for each comparison.
        if (!newest || stamp > newestStamp) {
            newest = &hit;
            newestStamp = std::move(stamp);
        }
    }
    if (!newest) return {};
    const std::string head = CallKey(callSign) + " sent " + newest->exchange + " (";
    // One column is kept for the closing bracket. The head "K1ABC sent 2A CT (" has 18 characters,
    // so width 30 leaves 11 for the name and the line comes to exactly 30.
    const std::size_t room = width > head.size() + 3 ? width - head.size() - 1 : 2;
    return {FitEnd(head + FitMiddle(index.StationName(newest->station), room) + ")", width),
            newest->exchange};
}

}  // namespace qx

namespace qx {

std::string ComposePartialList(const DupeIndex& index, std::string_view callSign, std::size_t width,
                               const PartialCalls* file) {
    const std::string typed = CallKey(callSign);
    std::string text = typed + ":";
    // The shortest call and its space take 4 columns: no more can fit.
    const std::size_t most = width / 4;
    // calls_ keeps calls whose contacts are gone, so each match is checked against the contacts
    // still held.
    auto matches = index.Calls().Matching(typed, most,
                                          [&](std::string_view call) { return index.Holds(call); });
    if (file) {
        // Both lists are in the same order: merged, each call once.
        const auto more = file->Matching(typed, most, [](std::string_view) { return true; });
        // This must be the order Matching returns, since std::merge needs both inputs sorted by
        // it. For "K1A", K1ABC comes before AK1A although A sorts before K. Equal calls end up
        // side by side, where std::unique can drop the second.
        const auto before = [&](std::string_view a, std::string_view b) {
            const bool aStarts = a.starts_with(typed), bStarts = b.starts_with(typed);
            return aStarts != bStarts ? aStarts : a < b;
        };
        // The views point at strings owned by the two PartialCalls, so replacing `matches` below
        // leaves them valid.
        std::vector<std::string_view> merged;
        std::merge(matches.begin(), matches.end(), more.begin(), more.end(),
                   std::back_inserter(merged), before);
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        matches = std::move(merged);
    }
    std::size_t shown = 0;
    for (std::string_view call : matches) {
        // The first call that doesn't fit ends the list; a shorter one further on is not pulled
        // forward, so what shows is an unbroken start of the order.
        if (text.size() + 1 + call.size() > width) break;
        text += " ";
        text += call;
        ++shown;
    }
    return shown == 0 ? std::string() : text;
}

}  // namespace qx
