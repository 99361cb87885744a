// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club's band map as this laptop sees it: which of the club's stations is
// on the air on which band/mode, from the station marks as they reached this
// disk. Pure.
//
// A station is on the air while its mark is current and it changed band/mode
// or made a contact within the last 10 minutes. A mark is current while it is
// refreshed (once a minute): one that has not reached this disk for two and a
// half minutes belongs to a laptop off the Wi-Fi or stopped, and is shown as
// old, never as current; a laptop that left removed its mark. Ages are
// measured as the other laptop's clock ran between the time and its mark,
// plus the time since the mark reached this disk, so that clocks that differ
// do not matter. The GOTA station is a transmitter of its own and is left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/on_air.h"
#include "log/club/station_mark.h"

namespace qx {

enum class Presence {
    onAir,
    idle,    // on a band/mode, but nothing changed for 10 minutes
    noBand,  // its mark names no band/mode (or comes from an earlier version)
    old,     // its mark has not been refreshed: not heard from
    gota,    // the GOTA station, left out
};

struct StationPresence {
    std::string station;
    Presence presence = Presence::noBand;
    StationMark mark;
    std::int64_t onBandSeconds = 0;  // how long on its band/mode
    std::int64_t sinceContact = -1;  // since its last contact; -1: none
    std::int64_t heardSeconds = 0;   // since its mark reached this disk
};

// `found` as it reached this disk, `now` by this laptop's clock.
StationPresence PresenceOf(const std::string& station, const FoundMark& found, bool gota,
                           std::int64_t now);

// What the notice line says of the others, given this station's own band/mode.
struct BandMapNotices {
    std::string shared;    // "20m CW also at b, K1ABC, 3 min"; empty: none
    std::string exceeded;  // "4 stations on the air; 3A allows 3"; empty: none
};

// `own` is this station's presence (its own mark as it last wrote it);
// `others` every other station with a mark; the class from station.toml
// with its transmitters (none when the file gives no class).
BandMapNotices ComposeBandMapNotices(const StationPresence& own,
                                     const std::vector<StationPresence>& others,
                                     const std::string& fieldDayClass, int transmitters,
                                     std::size_t width);

}  // namespace qx
