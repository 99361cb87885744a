// SPDX-License-Identifier: GPL-3.0-or-later
// The club's station file as the logger's club session reads it, as
// quorvex-fd does: the TIME ZONE notice of a laptop whose zone is not the
// club's (in single quotes as in double, never from a table's key), and the
// GOTA station a dupe set of its own for the DUPE notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/club_session.h"
#include "core/contact_line.h"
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

const std::string kStationKeys =
    "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
    "power_source = \"battery\"\n";

// The screen once the club session of station `own` is up in a club whose
// station file ends with `lines` and whose other stations' logs are
// `logs` (folder, contact line), after `call` is typed with `bandMode`
// in Frequency/Mode; this laptop on UTC.
std::string ScreenInClub(const std::string& lines,
                         const std::vector<std::pair<std::string, std::string>>& logs = {},
                         const std::string& own = "a", const std::string& call = "",
                         const std::string& bandMode = "20m CW") {
    ZoneOfThisLaptop utc("UTC");
    testing::TempDir club;
    std::filesystem::create_directories(club.File(own));
    testing::WriteFile(club.File("station.toml"), kStationKeys + lines);
    for (const auto& [folder, line] : logs) {
        std::filesystem::create_directories(club.File(folder));
        testing::WriteFile(club.File(folder + "/quorvex.log"), LogEntry(line));
    }
    testing::ProgramFixture f;
    f.Start();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(club.File(own));
    auto session = ClubSession::Open(ClubChoice{"..", false, false, "tent-1"});
    std::string screen;
    if (session.ok()) {
        session.value()->Attach(f.Kit(), f.Form(), f.Prog().Book(), f.Prog().Notice());
        f.Get<TextBox>("Text4").SetText(bandMode);
        f.Backend().Type(call);
        f.Run();
        for (int row = 0; row < kScreenRows; ++row) screen += f.Screen().RowText(row) + "\n";
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(session.ok());
    return screen;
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
        const std::string screen = ScreenInClub(c.zoneLines);
        const bool told = screen.find("TIME ZONE: UTC+00:00, the club UTC-0") != std::string::npos;
        EXPECT_EQ(told, c.told) << c.what << "\n" << screen;
    }
}

TEST(ClubGota, TheGotaStationIsADupeSetOfItsOwn) {
    const std::string w1aw = ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m CW", "Y");
    const std::string gota = "[stations.g]\ngota = true\ncall = \"N1GTA\"\n";
    // Worked by the GOTA station alone: no dupe of this station's, but said.
    std::string screen = ScreenInClub(gota, {{"g", w1aw}}, "a", "w1aw");
    EXPECT_EQ(screen.find("DUPE W1AW"), std::string::npos) << screen;
    EXPECT_NE(screen.find("W1AW sent 3A CT (g), worked 20m CW (g)"), std::string::npos) << screen;
    // Worked by another station as well: the dupe is that one's.
    screen = ScreenInClub(gota, {{"g", w1aw}, {"b", w1aw}}, "a", "w1aw");
    EXPECT_NE(screen.find("DUPE W1AW 20m CW: b 14:05 06-27"), std::string::npos) << screen;
    // At the GOTA station the main stations' contacts are no dupes, its own are.
    screen = ScreenInClub(gota, {{"b", w1aw}}, "g", "w1aw");
    EXPECT_EQ(screen.find("DUPE W1AW"), std::string::npos) << screen;
    // Without the station file's word every station is of one set.
    screen = ScreenInClub("", {{"g", w1aw}}, "a", "w1aw");
    EXPECT_NE(screen.find("DUPE W1AW 20m CW: g 14:05 06-27"), std::string::npos) << screen;
}

}  // namespace
}  // namespace qx
