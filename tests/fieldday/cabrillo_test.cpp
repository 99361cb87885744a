// SPDX-License-Identifier: GPL-3.0-or-later
// The Cabrillo log beyond the club's golden bytes: the categories a class
// gives, QSO lines that keep the ARRL-FD template's ten fields however the
// exchange was typed, and none for an exchange the score leaves out.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/contact_line.h"
#include "fieldday/writers.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

const Program kProgram{.id = "quorvex-fd", .version = "1.2.0"};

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

// A log longer than the parts the writers build on threads: every contact
// comes once, in time order, and the Cabrillo log still ends as it should.
TEST(Writers, LongLogsComeWholeAndInOrder) {
    std::vector<std::string> entries;
    std::vector<std::string> counted;
    for (int i = 0; i < 12000; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d 06-27-2026", 18 + i / 3600, i / 60 % 60,
                      i % 60);
        const std::string call = "C" + std::to_string(i);
        entries.push_back(ContactLine(call, i % 500 == 7 ? "9Z" : "2A EMA", stamp, "20m CW", "N"));
        if (i % 500 != 7) counted.push_back(call);
    }
    const Station station = testing::ClubStation();
    const FieldDayEntry entry =
        MergeLogs({{.name = "a.log", .entries = entries}}, LocalZone::Named("UTC"), std::nullopt);
    const std::string cabrillo = CabrilloLog(entry, station, ScoreEntry(entry, &station), kProgram);
    std::vector<std::string> cabrilloCalls;
    for (const std::string& line : QsoLines(cabrillo)) cabrilloCalls.push_back(Words(line).at(8));
    EXPECT_EQ(cabrilloCalls, counted);
    EXPECT_TRUE(cabrillo.ends_with("\r\nEND-OF-LOG:\r\n"));

    const std::string adif = AdifLog(entry, station, kProgram, date::sys_seconds{});
    std::vector<std::string> adifCalls;
    for (std::size_t at = adif.find("<CALL:"); at != std::string::npos;
         at = adif.find("<CALL:", at + 1)) {
        const std::size_t value = adif.find('>', at) + 1;
        adifCalls.push_back(adif.substr(value, adif.find(' ', value) - value));
    }
    ASSERT_EQ(adifCalls.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(adifCalls[i], "C" + std::to_string(i));
}

}  // namespace
}  // namespace qx::fd
