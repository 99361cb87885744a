// SPDX-License-Identifier: GPL-3.0-or-later
// The TIME ZONE notice of a laptop whose zone is not the club's, the club's
// zone taken from the station file as quorvex-fd takes it: in single quotes
// as in double, and never from a table's key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/club_session.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

// This process's zone for the test's length.
class ZoneOfThisLaptop {
public:
    explicit ZoneOfThisLaptop(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneOfThisLaptop() {
        if (saved_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", saved_.c_str(), 1);
        }
        ::tzset();
    }

private:
    std::string saved_;
};

// The notice line's text once the club session of a laptop on UTC is up, in
// a club whose station file ends with `zoneLines`.
std::string NoticeForStationFile(const std::string& zoneLines) {
    ZoneOfThisLaptop utc("UTC");
    testing::TempDir club;
    std::filesystem::create_directories(club.File("a"));
    testing::WriteFile(club.File("station.toml"),
                       "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
                       "power_source = \"battery\"\n" +
                           zoneLines);
    testing::ProgramFixture f;
    f.Start();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(club.File("a"));
    auto session = ClubSession::Open(ClubChoice{"..", false, false, "tent-1"});
    std::string line;
    if (session.ok()) {
        session.value()->Attach(f.Kit(), f.Main(), f.Prog().Contacts(), f.Prog().Notice());
        f.Run();
        for (int row = 0; row < kScreenRows; ++row) line += f.Screen().RowText(row) + "\n";
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(session.ok());
    return line;
}

TEST(ClubZone, ALaptopOffTheStationFilesZoneIsTold) {
    struct Case {
        const char* what;
        std::string zoneLines;
        bool told;
    };
    const Case cases[] = {
        {"double quotes", "time_zone = \"America/New_York\"\n", true},
        {"single quotes", "time_zone = 'America/New_York'\n", true},
        {"the laptop's own zone", "time_zone = 'UTC'\n", false},
        {"a station's zone, not the club's", "[stations.b]\ntime_zone = 'America/New_York'\n",
         false},
    };
    for (const Case& c : cases) {
        const std::string screen = NoticeForStationFile(c.zoneLines);
        const bool told = screen.find("TIME ZONE: UTC+00:00, the club UTC-0") != std::string::npos;
        EXPECT_EQ(told, c.told) << c.what << "\n" << screen;
    }
}

}  // namespace
}  // namespace qx
