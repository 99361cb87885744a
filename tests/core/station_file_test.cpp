// SPDX-License-Identifier: GPL-3.0-or-later
// The club's station file read by both programs: quorvex-fd's reading of
// station.toml and the logger's of the club folder's, over one table of
// files, give the same zone, class and stations, and both refuse the same.
#include "core/station_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fieldday/station_log.h"
#include "log/club/station_mark.h"
#include "tests/platform/temp_dir.h"

namespace qx::fd {
namespace {

// Top-level keys without a time zone, so that a case can add its own. In TOML a key after a table
// header belongs to that table, so these have to come before any [stations.x].
const std::string kKeys =
    "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
    "power_source = \"battery\"\n";

// The part of a station file on which both readers must agree, in a form that compares with one
// ==.
struct Seen {
    std::optional<std::string> zone;
    std::string fieldDayClass;
    std::vector<std::string> stations;  // each as "name=zone"
    bool operator==(const Seen&) const = default;
};

Seen SeenIn(const Station& station) {
    Seen seen{station.timeZone, station.fieldDayClass, {}};
    // A station without a zone of its own is written with "-", as in "b=-", so that a missing zone
    // is seen in the comparison too.
    for (const auto& [name, settings] : station.stations)
        seen.stations.push_back(name + "=" + settings.timeZone.value_or("-"));
    return seen;
}

TEST(ClubStationFile, BothProgramsReadTheSameZoneClassAndStations) {
    struct Case {
        const char* what;
        std::string text;
        // Two kinds of none: an empty want means the file is refused, while a Seen with an empty
        // zone means it was read and names no zone.
        std::optional<Seen> want;  // none: not a station file
    };
    const std::vector<Case> cases = {
        {"double quotes", kKeys + "time_zone = \"America/New_York\"\n",
         Seen{"America/New_York", "2F", {}}},
        {"single quotes", kKeys + "time_zone = 'America/New_York'\n",
         Seen{"America/New_York", "2F", {}}},
        {"a comment after the value", kKeys + "time_zone = \"America/Chicago\"  # the laptops'\n",
         Seen{"America/Chicago", "2F", {}}},
        {"a station's zone is not the file's",
         kKeys + "[stations.a]\ntime_zone = 'UTC'\n[stations.b]\n",
         Seen{std::nullopt, "2F", {"a=UTC", "b=-"}}},
        {"a table before the top-level keys", "[stations.a]\ntime_zone = \"UTC\"\n" + kKeys,
         std::nullopt},
        {"a key repeated", kKeys + "time_zone = \"UTC\"\ntime_zone = \"America/Chicago\"\n",
         std::nullopt},
        {"a zone that is none", kKeys + "time_zone = \"America/Newyork\"\n", std::nullopt},
        {"not TOML", "time_zone = America/Chicago\n", std::nullopt},
    };
    // Each case has a folder of its own, and both readers are given the same file in it.
    for (const Case& c : cases) {
        testing::TempDir club;
        testing::WriteFile(club.File("station.toml"), c.text);
        std::optional<Seen> byScore;
        // The two readers refuse differently: ReadStationFile throws StationError,
        // ReadClubStationFile returns an empty result. Leaving byScore empty on the throw brings
        // both to the same form.
        try {
            byScore = SeenIn(ReadStationFile(club.File("station.toml")));
        } catch (const StationError&) {
        }
        const auto byLogger = ReadClubStationFile(club.path());
        EXPECT_EQ(byScore, c.want) << c.what;
        EXPECT_EQ(byLogger ? std::optional<Seen>(SeenIn(*byLogger)) : std::nullopt, c.want)
            << c.what;
        // A refused file and one without a top-level zone look the same here. The case with
        // [stations.a] on UTC expects none, so a station's zone must not be taken for the club's.
        EXPECT_EQ(StationFileTimeZone(club.path()), c.want ? c.want->zone : std::nullopt) << c.what;
    }
}

}  // namespace
}  // namespace qx::fd
