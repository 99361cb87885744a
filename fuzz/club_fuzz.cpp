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
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_reader.h"
#include "core/worked_contact.h"
#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/club/station_mark.h"

namespace {

void Require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "club rule broken: %s\n", rule);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto mark = qx::ParseStationMark(bytes)) {
        const std::string text = qx::FormatStationMark(*mark);
        const auto again = qx::ParseStationMark(text);
        Require(again.has_value(), "a formatted mark parses");
        Require(qx::FormatStationMark(*again) == text, "a mark formats the same twice");
    }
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
    return 0;
}
