// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club's clock: the laptops stamp their contacts with their local time,
// so a laptop whose clock or time zone is wrong moves its contacts out of the
// period. Each laptop's station mark carries its clock reading and zone; this
// compares them with this laptop's own. Pure.
//
// A reading is compared through the time this laptop's file system put the
// mark on its disk, and this laptop's own reading through its own mark, so
// that the comparison holds whatever the file times are measured by; what is
// left is the replication delay, a few seconds, which makes another clock look
// behind by as much. Marks that have not been refreshed for 3 minutes belong
// to laptops that are not running and are not compared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/club/station_mark.h"

namespace qx {

// Another station's mark as found, and whose it is.
struct StationClock {
    std::string station;
    FoundMark found;
};

// The club's own zone when the station file names one: its name and its
// offset from UTC now, in minutes.
struct ClubZone {
    std::string name;
    int utcOffsetMinutes = 0;
};

// What this laptop is told, one line each; none when its clock and zone agree
// with the club's. `own` is this laptop's mark as it now lies on its disk.
// More than a minute off the clocks of most other laptops (30 s more behind,
// for the replication delay): "CLOCK: this laptop 2 h 0 min ahead of a, b";
// off the one other laptop's: "CLOCK: this laptop and b differ by 2 h 0 min",
// unless the club's zone tells which of the two is wrong.
// Another UTC offset than the club's zone, or than most of the other laptops'
// without one: "TIME ZONE: UTC+00:00, the club UTC-04:00".
std::vector<std::string> ClockNotices(const FoundMark& own, const std::vector<StationClock>& others,
                                      const std::optional<ClubZone>& clubZone);

// The two-clock notice: "CLOCK: this laptop and b differ by 2 h 0 min".
std::string ClocksDifferNotice(const std::string& other, std::int64_t difference);

// When every other station's mark has gone stale (the Wi-Fi or Syncthing is
// down), what the operator is told: "CLUB: not heard from since 14:05;
// dupes may be missed", the time of the last mark to arrive in this laptop's
// local time (`utcOffsetMinutes`). Nothing while one is fresh, or with no
// other station.
std::optional<std::string> ClubSilence(const FoundMark& own,
                                       const std::vector<StationClock>& others,
                                       int utcOffsetMinutes);
std::string ClubSilenceNotice(std::int64_t localSeconds);

// The offset of a zone name from UTC at `at`, by the time-zone database;
// nothing for a name it does not know.
std::optional<int> ZoneOffsetMinutes(const std::string& name, std::int64_t at);

}  // namespace qx
