// SPDX-License-Identifier: GPL-3.0-or-later
// The Cabrillo log beyond the club's golden bytes: the categories a class
// gives.
#include <gtest/gtest.h>

#include <sstream>

#include "fieldday/writers.h"
#include "log/contact_line.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

const Program kProgram{.id = "quorvex-fd", .version = "1.0.0"};

std::string CabrilloOf(const std::vector<std::string>& entries, const Station& station) {
    const FieldDayEntry entry =
        MergeLogs({{.name = "a.log", .entries = entries}}, LocalZone::Named("UTC"), std::nullopt);
    return CabrilloLog(entry, station, ScoreEntry(entry, &station), kProgram);
}

TEST(Cabrillo, TheClassGivesStationAndTransmitterCategories) {
    struct Case {
        std::string fieldDayClass;
        std::string station;
        std::string transmitter;
    };
    const Case cases[] = {
        {"1A", "PORTABLE", "ONE"},
        {"2B", "PORTABLE", "TWO"},
        {"1C", "MOBILE", "ONE"},
        {"3D", "FIXED", "UNLIMITED"},
        {"12E", "FIXED", "UNLIMITED"},
        {"1F", "FIXED", "ONE"},
        {"99999999999999999999A", "PORTABLE", "UNLIMITED"},
    };
    for (const Case& c : cases) {
        Station station = testing::ClubStation();
        station.fieldDayClass = c.fieldDayClass;
        const std::string log = CabrilloOf({}, station);
        EXPECT_NE(log.find("\r\nCATEGORY-STATION: " + c.station + "\r\n"), std::string::npos)
            << c.fieldDayClass;
        EXPECT_NE(log.find("\r\nCATEGORY-TRANSMITTER: " + c.transmitter + "\r\n"),
                  std::string::npos)
            << c.fieldDayClass;
    }
}

}  // namespace
}  // namespace qx::fd
