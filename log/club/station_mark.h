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
//   run = "9c41d07e5ab2f318"
//   boot = "0b3f...-..."
//   pid = 4711
//   claim = 2
//   band_mode = "20m CW"
//   band_mode_since = "2026-06-27T18:02:40Z"
//   operator = "K1ABC"
//   last_contact = "2026-06-27T18:04:51Z"
//
// The run tells two programs apart that go by one laptop's name (laptops
// cloned from one disk image share host name and machine id); the claim
// counts the take-overs that led to the mark, so that when two marks meet
// after the Wi-Fi came back, the one of the later take-over holds the
// station, whatever their file times. A mark of an earlier version has no run
// and claim 0.
//
// The last four keys say where the station is on the air, for the other
// laptops' band map: the band/mode it is on and since when, its operator and
// its last contact, each by its own clock; a key not known is left out, and a
// mark without them is a station on no band.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_io.h"

namespace qx {

inline constexpr std::string_view kStationMarkName = "quorvex.laptop";

struct StationMark {
    std::string laptop;
    std::int64_t since = 0;  // seconds since 1970 UTC, by the laptop's clock
    std::int64_t clock = 0;  // the laptop's clock when it wrote the mark
    std::string timeZone;    // "America/New_York"; empty when unknown
    int utcOffsetMinutes = 0;
    std::string run;   // this run's random id; empty in a mark of an earlier version
    std::string boot;  // the laptop's boot id while the run went on
    long pid = 0;      // the run's process
    long claim = 0;    // 1 for a first claim, one more than the replaced mark's for a take-over
    std::string bandMode{};          // "20m CW"; empty: on no band
    std::int64_t bandModeSince = 0;  // when it came to that band/mode
    std::string operatorCall{};      // empty: not known
    std::int64_t lastContact = 0;    // 0: none yet
    bool operator==(const StationMark&) const = default;
};

// Whether two marks come from the same run of the program: a mark of an
// earlier version (no run) only matches one of the same laptop without a run.
bool SameRun(const StationMark& a, const StationMark& b);

// Which of two marks that both claim the station holds it: the one of more
// take-overs, on a tie the older claim, then the run's id. A total order, so
// every laptop that sees both comes to the same answer.
bool Outranks(const StationMark& a, const StationMark& b);

// The marks Syncthing left beside the mark when two laptops wrote it while
// apart: "quorvex.sync-conflict-*.laptop" (any letter case), at most 16,
// sorted by name.
std::vector<std::string> MarkConflictCopies(const std::string& folder,
                                            FileOps& ops = DefaultFileOps());
std::optional<StationMark> ReadMarkFile(const std::string& path, FileOps& ops = DefaultFileOps());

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

// Why this run may not start on a mark of its own laptop's name written by
// another run that may still be writing: the two laptops share a name.
std::string AnotherRunOfThisLaptop(const StationMark& mark, const std::string& station,
                                   std::int64_t now);

// "45 s", "12 min", "2 h 5 min": the length of a time, its sign ignored.
std::string DurationText(std::int64_t seconds);

// This run: a random id made once, the boot id of the laptop, the process.
const std::string& ThisRunId();
std::string ThisBootId();
// Whether the run that wrote `mark` has ended for certain: it ran on this
// laptop's present boot and its process is gone. A run of another boot may
// be a clone's, running now: see MarkIsFresh.
bool RunEndedHere(const StationMark& mark);
// Whether a mark's clock reading is recent enough (by `now`) that the run
// that wrote it may still be writing.
bool MarkIsFresh(const StationMark& mark, std::int64_t now);

// This laptop: its name (the host name and the start of its machine id,
// "debian (3f2a9c1e)"), its clock in seconds since 1970
// UTC, its zone's name and its offset from UTC now, in minutes.
std::string ThisLaptopName();
std::int64_t WallClockSeconds();
std::string ThisTimeZoneName();
int ThisUtcOffsetMinutes(std::int64_t at);

}  // namespace qx
