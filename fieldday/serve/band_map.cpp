// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/band_map.h"

#include <date/date.h>
#include <sys/stat.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

#include "core/on_air.h"
#include "core/peer_file.h"
#include "fieldday/entry.h"
#include "fieldday/score.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

// Builds the board's band map from the station marks. ReadBandMap reads the mark beside each log
// and works out how long ago it reached this disk, BandMapRowOf turns the text into a row, and
// BandMapJson writes the rows. Times inside a mark are compared only with the mark's own clock,
// and this machine's clock only gives the mark's age, so a laptop whose clock is wrong still gets
// the right ages.
constexpr std::size_t kMarkLimit = 4096;

std::optional<std::int64_t> Utc(const toml::table& mark, std::string_view key) {
    const auto text = mark[key].value<std::string>();
    if (!text) return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    // The size test refuses trailing text, which sscanf would ignore. %2d also reads a sign, as in
    // "-1", hence the tests below zero. Second 60 is let through and runs into the next minute.
    if (text->size() != 20 ||
        std::sscanf(text->c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &zone) != 7 ||
        zone != 'Z' || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 60)
        return std::nullopt;
    const date::year_month_day ymd{date::year{year}, date::month(static_cast<unsigned>(month)),
                                   date::day(static_cast<unsigned>(day))};
    // The calendar test comes before sys_days, which needs a real date: 31 June ends here.
    if (!ymd.ok()) return std::nullopt;
    const auto at = date::sys_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
                    std::chrono::seconds{second};
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

// Text over the limit, in bytes, is dropped whole, not cut. For band_mode that means on no band,
// so the row is not current.
std::string Short(std::optional<std::string> text, std::size_t limit) {
    if (!text || text->size() > limit) return "";
    return *text;
}

}  // namespace

std::optional<BandMapRow> BandMapRowOf(std::string_view text, const std::string& station,
                                       std::int64_t heard) {
    toml::table mark;
    try {
        mark = toml::parse(text.substr(0, kMarkLimit));
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
    // A "laptop" string is what makes the text a mark; the other keys may be missing and leave
    // their fields empty or 0.
    if (!mark["laptop"].is_string()) return std::nullopt;
    BandMapRow row;
    row.station = station;
    row.bandMode = Short(mark["band_mode"].value<std::string>(), 24);
    row.operatorCall = Short(mark["operator"].value<std::string>(), 16);
    const std::int64_t clock = Utc(mark, "clock").value_or(0);
    heard = std::max<std::int64_t>(0, heard);
    // With clock 12:10:00, a time of 12:00:00 and heard 30, the age is 600 + 30 = 630 seconds. A
    // time ahead of the clock counts as 0 before heard is added.
    auto age = [&](std::int64_t at) { return std::max<std::int64_t>(0, clock - at) + heard; };
    row.lastContact = Utc(mark, "last_contact").value_or(0);
    // Seconds since the latest sign of life, a band change or a contact. It starts at the limit,
    // so a mark with neither is off the air.
    std::int64_t quiet = kOffTheAirSeconds;
    if (auto since = Utc(mark, "band_mode_since"); since && !row.bandMode.empty())
        quiet = std::min(quiet, row.onBandSeconds = age(*since));
    if (row.lastContact > 0) quiet = std::min(quiet, age(row.lastContact));
    row.current = heard < kMarkOldSeconds && !row.bandMode.empty() && quiet < kOffTheAirSeconds;
    return row;
}

std::vector<BandMapRow> ReadBandMap(const std::vector<std::string>& logs, std::int64_t now,
                                    FileOps& ops) {
    std::vector<BandMapRow> rows;
    for (const std::string& log : logs) {
        const PathParts parts = SplitPath(log);
        const std::string folder = parts.directory.empty() ? "." : parts.directory;
        const std::string path = JoinPath(folder, "quorvex.laptop");
        auto text = ReadPeerFile(ops, path, folder, kMarkLimit);
        struct stat info {};
        if (!text || ops.Stat(path.c_str(), &info) != 0) continue;
        // The change time is set by the system when the file is written or renamed here, while a
        // copying program can carry the modification time over from the laptop. A time ahead of
        // now counts as just arrived.
        if (auto row = BandMapRowOf(text.value(), StationNameOf(log),
                                    std::max<std::int64_t>(0, now - info.st_ctim.tv_sec)))
            rows.push_back(std::move(*row));
    }
    return rows;
}

// Gives a key and its array without outer braces, to be set among the board's other members. A
// lastContact of 0 becomes null.
std::string BandMapJson(const std::vector<BandMapRow>& rows) {
    std::string json = "\"band_map\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BandMapRow& row = rows[i];
        json += std::string(i ? ", " : "") +
                "{\"station\": " + JsonUtf8String(FileNameToUtf8(row.station)) +
                ", \"band_mode\": " + JsonString(row.bandMode) +
                ", \"operator\": " + JsonString(row.operatorCall) + ", \"last_contact\": " +
                (row.lastContact > 0
                     ? "\"" +
                           date::format("%FT%TZ",
                                        date::sys_seconds{std::chrono::seconds{row.lastContact}}) +
                           "\""
                     : std::string("null")) +
                ", \"on_band_seconds\": " + std::to_string(row.onBandSeconds) +
                ", \"current\": " + (row.current ? "true" : "false") + "}";
    }
    return json + "]";
}

}  // namespace qx::fd
