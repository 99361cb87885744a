// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the class's transmitters against the stations on the air at once.
#include "fieldday/transmitter_check.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/contact_line.h"
#include "fieldday/writers.h"

namespace qx::fd {
namespace {

// A contact `seconds` after 18:00 on 27 June 2026 (UTC).
std::string At(int seconds, const std::string& call = "K1ABC") {
    char stamp[32];
    // At(3630) gives 19:00:30. The date is fixed and the hour does not wrap, so seconds must stay
    // below 21600, six hours, to give a valid time.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d 06-27-2026", 18 + seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return ContactLine(call, "2A EMA", stamp, "20m CW", "N");
}

// stoi reads the leading digits and stops at the letter, so "3A" gives 3. A text with no leading
// number throws.
int TransmittersOf(const std::string& fieldDayClass) { return std::stoi(fieldDayClass); }

// Classes with two or more transmitters also get station g as the GOTA station, so a log named g
// is exempt under 3A but would be an ordinary station under 1A. The UTC time zone makes the logged
// times read the same in the warnings.
Station ClubOf(const std::string& fieldDayClass) {
    return ParseStation(
        "call = \"W1XYZ\"\nclass = \"" + fieldDayClass +
            "\"\nsection = \"CT\"\npower_watts = 100\n"
            "power_source = \"generator\"\ntime_zone = \"UTC\"\n" +
            (TransmittersOf(fieldDayClass) >= 2 ? "[stations.g]\ngota = true\ncall = \"N1GTA\"\n"
                                                : ""),
        "station.toml");
}

StationLog LogOf(const std::string& station, std::vector<std::string> entries) {
    return {.name = station + "/quorvex.log", .entries = std::move(entries), .station = station};
}

// The whole check through the station file: four stations in one minute
// under 3A is one warning naming all four and the class.
TEST(TransmitterCheck, FourStationsInOneMinuteUnder3AAreNamed) {
    const Station station = ClubOf("3A");
    // The four stations log at 0, 10, 20 and 50 seconds. The second contact of a, an hour later,
    // stands alone and must not add a warning, which the count at the end confirms.
    const FieldDayEntry entry =
        EntryOf({LogOf("a", {At(0, "K1A"), At(3600, "K1E")}), LogOf("b", {At(10, "K1B")}),
                 LogOf("c", {At(20, "K1C")}), LogOf("d", {At(50, "K1D")})},
                &station);
    const std::string report = CheckReport(entry);
    EXPECT_NE(report.find("station.toml: warning: 4 stations on the air at once from "
                          "2026-06-27 18:00 UTC (a, b, c, d); 3A allows 3\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(TransmitterWarnings(entry, 3, "3A", "station.toml").size(), 1u);
}

TEST(TransmitterCheck, OnlyMoreStationsThanTransmittersCloseTogetherAreWarnedOf) {
    const Station threeA = ClubOf("3A");
    const int t = TransmittersOf(threeA);
    struct Case {
        const char* what;
        std::vector<StationLog> logs;
        // Warnings are counted per stretch of time, not per contact or per extra station.
        std::size_t warnings;
    };
    // These cases fix the edges. Three stations equal the limit and pass. Station d at 320 seconds
    // comes exactly 300 after c's contact at 20 and already counts as apart. Four contacts from a
    // still make one station. The same crowd an hour later is a second stretch, so two warnings.
    const std::vector<Case> cases = {
        {"three stations, as many as the class has",
         {LogOf("a", {At(0)}), LogOf("b", {At(10)}), LogOf("c", {At(20)})},
         0},
        {"the GOTA station is its own transmitter",
         {LogOf("a", {At(0)}), LogOf("b", {At(10)}), LogOf("c", {At(20)}), LogOf("g", {At(30)})},
         0},
        {"the fourth station after the others' last contacts by more than the window",
         {LogOf("a", {At(0)}), LogOf("b", {At(10)}), LogOf("c", {At(20)}),
          LogOf("d", {At(20 + 5 * 60)})},
         0},
        {"a station with many contacts is one station",
         {LogOf("a", {At(0), At(5), At(9), At(12)}), LogOf("b", {At(10)})},
         0},
        {"two stretches apart are two warnings",
         {LogOf("a", {At(0), At(3600)}), LogOf("b", {At(10), At(3610)}),
          LogOf("c", {At(20), At(3620)}), LogOf("d", {At(30), At(3630)})},
         2},
    };
    for (const Case& c : cases) {
        const FieldDayEntry entry = EntryOf(c.logs, &threeA);
        EXPECT_EQ(TransmitterWarnings(entry, t, "3A", "station.toml").size(), c.warnings) << c.what;
    }
    // Under 1A two stations at once are already too many.
    const Station oneA = ClubOf("1A");
    // The contacts fall at 18:00:00 and 18:01:40. The warning starts at 18:01, when the second
    // station makes it too many, not at the first contact.
    const FieldDayEntry two = EntryOf({LogOf("a", {At(0)}), LogOf("b", {At(100)})}, &oneA);
    // EntryOf has already put the warning in the entry, with no separate call to
    // TransmitterWarnings. ASSERT guards the index that follows.
    ASSERT_EQ(two.warnings.size(), 1u);
    EXPECT_EQ(two.warnings[0],
              "station.toml: warning: 2 stations on the air at once from 2026-06-27 18:01 UTC "
              "(a, b); 1A allows 1");
}

}  // namespace
}  // namespace qx::fd
