// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station mark: a small file in the station folder, replicated with it,
// that tells the other laptops which laptop writes this station's log, since
// when, what its clock read when it last wrote the mark (about every minute)
// and its time zone. A laptop refuses to start in a station folder whose mark
// names another laptop, unless told to take the station over; it removes its
// own mark when it ends, and a laptop that died leaves its mark behind.
//
//   # The laptop that writes this station's log (quorvex); ...
//   laptop = "tent-2"
//   since = "2026-06-27T18:00:03Z"
//   clock = "2026-06-27T18:05:03Z"
//   time_zone = "America/New_York"
//   utc_offset = -240
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"

namespace qx {

inline constexpr std::string_view kStationMarkName = "quorvex.laptop";

struct StationMark {
    std::string laptop;
    std::int64_t since = 0;  // seconds since 1970 UTC, by the laptop's clock
    std::int64_t clock = 0;  // the laptop's clock when it wrote the mark
    std::string timeZone;    // "America/New_York"; empty when unknown
    int utcOffsetMinutes = 0;
    bool operator==(const StationMark&) const = default;
};

// "2026-06-27T18:05:03Z", and back; nothing for any other text.
std::string UtcText(std::int64_t seconds);
std::optional<std::int64_t> ParseUtcText(std::string_view text);

std::string FormatStationMark(const StationMark& mark);
// Nothing when the text is not a mark (a laptop name is required; at most 4 KiB is read).
std::optional<StationMark> ParseStationMark(std::string_view text);

// The `time_zone` of the club's station file ("station.toml" in the club
// folder), when it names one, read as quorvex-fd reads it
// (`fd::ReadClubStationFile`).
std::optional<std::string> StationFileTimeZone(const std::string& club,
                                               FileOps& ops = DefaultFileOps());

// A mark as found in a folder, with the time it was put there by this
// laptop's file system (its change time): when it reached this disk.
struct FoundMark {
    StationMark mark;
    std::int64_t arrived = 0;
};
std::optional<FoundMark> ReadStationMark(const std::string& folder,
                                         FileOps& ops = DefaultFileOps());

// Writes the mark into `folder` by an atomic replace, flushed. Gives the mark
// as it now lies there, with its arrival time.
Result<FoundMark> WriteStationMark(const std::string& folder, const StationMark& mark,
                                   FileOps& ops = DefaultFileOps());

// Removes the mark from `folder` when it names `laptop`.
void RemoveStationMark(const std::string& folder, const std::string& laptop,
                       FileOps& ops = DefaultFileOps());

// Why this laptop may not start in `folder`: its mark names another laptop.
// `now` is this laptop's clock. The text names the laptop and what to do.
std::optional<std::string> StationInUse(const std::optional<FoundMark>& found,
                                        const std::string& station, const std::string& laptop,
                                        std::int64_t now);

// "45 s", "12 min", "2 h 5 min": the length of a time, its sign ignored.
std::string DurationText(std::int64_t seconds);

// This laptop: its name (the host name and the start of its machine id,
// "debian (3f2a9c1e)"), its clock in seconds since 1970
// UTC, its zone's name and its offset from UTC now, in minutes.
std::string ThisLaptopName();
std::int64_t WallClockSeconds();
std::string ThisTimeZoneName();
int ThisUtcOffsetMinutes(std::int64_t at);

}  // namespace qx
