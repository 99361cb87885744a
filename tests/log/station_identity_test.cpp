// SPDX-License-Identifier: GPL-3.0-or-later
// What the station file gives the keyer's fields: the club's call, class and
// section from its top level, and the GOTA station's own call from its
// [stations.NAME] table, by the station folder's name.
#include <gtest/gtest.h>

#include <string>

#include "log/club/station_mark.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(StationIdentity, TheTopLevelAndTheGotaStationsOwnCall) {
    TempDir club;
    WriteFile(club.File("station.toml"),
              "# the club\r\n"
              "call = \"W1AW\"      # the club's call\r\n"
              "class = \"3A\"\r\n"
              "section = \"CT\"\r\n"
              "\r\n"
              "[stations.tent]\r\n"
              "call = \"K1XX\"\r\n"
              "[stations.gota]\r\n"
              "gota = true\r\n"
              "call = \"W1AW/GOTA\"\r\n"
              "[bonuses]\r\n"
              "call = \"N0PE\"\r\n");
    struct Case {
        const char* station;
        const char* gotaCall;
    };
    // Only a station marked gota has a call of its own in the messages.
    for (const Case& c :
         {Case{"gota", "W1AW/GOTA"}, Case{"tent", ""}, Case{"a", ""}, Case{"", ""}}) {
        const StationIdentity identity = StationFileIdentity(club.path(), c.station);
        EXPECT_EQ(identity.call, "W1AW") << c.station;
        EXPECT_EQ(identity.stationClass, "3A") << c.station;
        EXPECT_EQ(identity.section, "CT") << c.station;
        EXPECT_EQ(identity.gotaCall, c.gotaCall) << c.station;
    }
}

TEST(StationIdentity, NoFileOrKeysLeaveTheFieldsEmpty) {
    TempDir none;
    const StationIdentity empty = StationFileIdentity(none.path(), "gota");
    EXPECT_EQ(empty.call + empty.stationClass + empty.section + empty.gotaCall, "");
    TempDir tablesOnly;
    WriteFile(tablesOnly.File("station.toml"), "[stations.gota]\ngota = true\ncall = \"K1G\"\n");
    const StationIdentity gota = StationFileIdentity(tablesOnly.path(), "gota");
    EXPECT_EQ(gota.call, "");
    EXPECT_EQ(gota.gotaCall, "K1G");
}

}  // namespace
}  // namespace qx
