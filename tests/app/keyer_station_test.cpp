// SPDX-License-Identifier: GPL-3.0-or-later
// What the station file gives the keyer's fields, read as quorvex-fd reads
// it: the club's call, class and section, and the GOTA station's own call
// from its [stations.NAME] table, by the station folder's name.
#include "app/keyer_station.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::TempDir;
using testing::WriteFile;

const std::string kClub =
    "# the club\r\n"
    "call = \"W1AW\"      # the club's call\r\n"
    "class = \"3A\"\r\n"
    "section = \"CT\"\r\n"
    "power_watts = 100\r\n"
    "power_source = \"generator\"\r\n"
    "\r\n"
    "[stations.tent]\r\n"
    "time_zone = \"America/New_York\"\r\n";

TEST(KeyerStation, TheClubsFieldsAndTheGotaStationsOwnCall) {
    TempDir club;
    WriteFile(club.File("station.toml"), kClub +
                                             "[stations.gota]\r\n"
                                             "gota = true\r\n"
                                             "call = \"W1AW/G\"\r\n");
    struct Case {
        const char* station;
        const char* myCall;
    };
    // Only the station marked gota has a call of its own in the messages.
    for (const Case& c :
         {Case{"gota", "W1AW/G"}, Case{"tent", "W1AW"}, Case{"a", "W1AW"}, Case{"", "W1AW"}}) {
        const MessageFields fields = StationMessageFields(club.path(), c.station);
        EXPECT_EQ(fields.myCall, c.myCall) << c.station;
        EXPECT_EQ(fields.stationClass, "3A") << c.station;
        EXPECT_EQ(fields.section, "CT") << c.station;
        EXPECT_EQ(fields.call + fields.operatorCall, "") << c.station;
    }
}

// No file, or one quorvex-fd refuses (a key it does not know, a table before
// the required keys), gives no fields: the messages send what they can.
TEST(KeyerStation, NoFileOrARefusedOneLeavesTheFieldsEmpty) {
    const auto empty = [](const MessageFields& f) {
        return f.myCall + f.stationClass + f.section + f.call + f.operatorCall;
    };
    TempDir none;
    EXPECT_EQ(empty(StationMessageFields(none.path(), "gota")), "");
    for (const std::string& text :
         {kClub + "[bonuses]\ncall = \"N0PE\"\n",
          std::string("[stations.gota]\ngota = true\ncall = \"K1G\"\n")}) {
        TempDir club;
        WriteFile(club.File("station.toml"), text);
        EXPECT_EQ(empty(StationMessageFields(club.path(), "gota")), "") << text;
    }
}

}  // namespace
}  // namespace qx
