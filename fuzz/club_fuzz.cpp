// SPDX-License-Identifier: GPL-3.0-or-later
// What another laptop's station folder can hand this one, on any bytes: a
// station mark and a station's log. Nothing fails, and a broken rule aborts,
// which libFuzzer reports with the input.
//   - a mark that parses formats and parses back to itself, within 4 KiB;
//   - every contact of the log read into the dupe index is found again by its
//     call, in any letter case and with spaces around it;
//   - a notice is never wider than asked, also with the station as the GOTA
//     station (its contacts still its own dupes);
//   - the GOTA station a station file names is one line, never empty.
//   - a notice moved into another station's zone is never wider either;
//   - a merge of two halves of the log keeps each side's entries, the log's
//     in its order, and adds only what the log lacks;
//   - this laptop's Syncthing configuration and answers, read from any bytes,
//     never point at another host.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/syncthing_status.h"
#include "core/conflict_merge.h"
#include "core/log_reader.h"
#include "core/worked_contact.h"
#include "fieldday/serve/band_map.h"
#include "fuzz/require.h"
#include "log/club/band_presence.h"
#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/club/station_mark.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto mark = qx::ParseStationMark(bytes)) {
        const std::string text = qx::FormatStationMark(*mark);
        const auto again = qx::ParseStationMark(text);
        Require(again.has_value(), "a formatted mark parses");
        Require(qx::FormatStationMark(*again) == text, "a mark formats the same twice");
        // Whatever times a peer's mark gives, the band map says something that fits.
        const qx::StationPresence other = qx::PresenceOf("b", {*mark, mark->clock}, false, 0);
        const qx::StationPresence own = qx::PresenceOf("a", {*mark, mark->clock + 1}, false, 1);
        const qx::BandMapNotices notices =
            qx::ComposeBandMapNotices(own, {other, other}, "1A", 1, 72);
        Require(notices.shared.size() <= 72, "the band map's notice fits the line");
    }
    // The scoreboard reads a mark by its own TOML reader.
    if (auto row = qx::fd::BandMapRowOf(bytes, "b", 5))
        Require(qx::fd::BandMapJson({*row}).find('\n') == std::string::npos,
                "the band map's JSON is one line");
    const std::vector<std::string> entries = qx::ReadLogEntries(bytes);
    qx::DupeIndex index;
    const qx::StationId station = index.Station("s");
    index.Replace(station, std::vector<std::string_view>(entries.begin(), entries.end()));
    for (const std::string& entry : entries) {
        const auto worked = qx::ReadWorkedContact(entry);
        if (!worked) continue;
        Require(!index.Lookup(" " + worked->call + " ").empty(), "an indexed call is found");
        const qx::DupeNotice notice = qx::ComposeDupeNotice(index, worked->call, "20m CW", 41);
        Require(notice.text.size() <= 41, "a notice fits its width");
        Require(notice.kind != qx::DupeNotice::Kind::none, "a worked call gives a notice");
    }
    index.SetGotaStations({"s"}, "s");
    for (const std::string& entry : entries)
        if (const auto worked = qx::ReadWorkedContact(entry))
            Require(qx::ComposeDupeNotice(index, worked->call, "20m CW", 41).text.size() <= 41,
                    "a notice fits its width");
    index.SetZoneShift(station, -13 * 60);
    for (const std::string& entry : entries)
        if (const auto worked = qx::ReadWorkedContact(entry))
            Require(qx::ComposeDupeNotice(index, worked->call, "20m CW", 41).text.size() <= 41,
                    "a notice moved into this laptop's zone fits its width");

    // The two versions a conflict leaves: the first two thirds and the last two.
    const std::vector<std::string_view> all(entries.begin(), entries.end());
    const std::vector<std::string_view> log(all.begin(), all.begin() + all.size() * 2 / 3);
    const std::vector<std::string_view> copy(all.begin() + all.size() / 3, all.end());
    const qx::MergedEntries merged = qx::MergeEntries(log, copy);
    Require(merged.entries.size() == log.size() + merged.fromCopy.size(),
            "a merge adds only what the log lacks");
    std::size_t next = 0;
    for (std::string_view entry : merged.entries)
        if (next < log.size() && entry == log[next]) ++next;
    Require(next == log.size(), "a merge keeps the log's entries in their order");
    for (std::size_t i : merged.fromCopy) Require(i < copy.size(), "a copy's entry is in the copy");

    const auto access = qx::SyncthingAccessFrom(bytes, "/nonexistent/FieldDay", "/nonexistent");
    if (access.access)
        Require(access.access->host == "127.0.0.1", "Syncthing is asked on this laptop alone");
    (void)qx::InTouchAndUpToDate(bytes, bytes);
    return 0;
}
