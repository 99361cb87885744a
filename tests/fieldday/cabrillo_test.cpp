// SPDX-License-Identifier: GPL-3.0-or-later
// The Cabrillo log beyond the club's golden bytes: the categories a class
// gives, QSO lines that keep the ARRL-FD template's ten fields however the
// exchange was typed, and none for an exchange the score leaves out.
#include <gtest/gtest.h>

#include <sstream>

#include "fieldday/writers.h"
#include "log/contact_line.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

const Program kProgram{.id = "quorvex-fd", .version = "1.1.0"};

std::string CabrilloOf(const std::vector<std::string>& entries, const Station& station) {
    const FieldDayEntry entry =
        MergeLogs({{.name = "a.log", .entries = entries}}, LocalZone::Named("UTC"), std::nullopt);
    return CabrilloLog(entry, station, ScoreEntry(entry, &station), kProgram);
}

std::vector<std::string> QsoLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("QSO:")) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(Cabrillo, EveryQsoLineHasTheTemplatesTenFields) {
    struct Case {
        std::string exchange;
        std::string received;  // the class and section fields
    };
    const Case cases[] = {
        {"2a ema", "2A EMA"},
        {"2AEMA", "2A EMA"},
        {" 5 b wwa", "5B WWA"},
        {"1a dx", "1A DX"},
        // Not a class and a section: the score leaves it out, and so does the log.
        {"1E XX", ""},
        {"3A", ""},
        {"", ""},
        {"3A CT X", ""},
    };
    for (const Case& c : cases) {
        const std::string log =
            CabrilloOf({ContactLine("K1ABC", c.exchange, "18:30:00 06-27-2026", "20m CW", "N")},
                       testing::ClubStation());
        const auto lines = QsoLines(log);
        if (c.received.empty()) {
            EXPECT_TRUE(lines.empty()) << c.exchange;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.exchange;
        const auto words = Words(lines[0]);
        ASSERT_EQ(words.size(), 11u) << lines[0];
        EXPECT_EQ(words[9] + " " + words[10], c.received) << lines[0];
    }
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
