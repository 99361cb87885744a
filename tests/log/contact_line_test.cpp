// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contact_line.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

constexpr const char* kStamp = "14:05:09 06-24-2023";

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

struct LineCase {
    const char* name;
    std::string call, exchange, stamp, bandMode, qsl;
    std::string expected;
};

TEST(ContactLine, BuildsTheFixedColumns) {
    const LineCase cases[] = {
        {"normal 65-character line", "W1A", "2A", kStamp, "20m CW", "Y",
         "W1A" + Spaces(8) + "2A" + Spaces(8) + kStamp + "  " + "20m CW" + Spaces(12) + "    Y"},
        {"12-character call sign keeps its first 9", "ABCDEFGHIJKL", "2A", kStamp, "20m CW", "Y",
         "ABCDEFGHI  2A" + Spaces(8) + kStamp + "  20m CW" + Spaces(12) + "    Y"},
        {"empty call sign is 11 spaces", "", "2A", kStamp, "20m CW", "Y",
         Spaces(11) + "2A" + Spaces(8) + kStamp + "  20m CW" + Spaces(12) + "    Y"},
        {"empty exchange is 10 spaces", "W1A", "", kStamp, "20m CW", "Y",
         "W1A" + Spaces(8) + Spaces(10) + kStamp + "  20m CW" + Spaces(12) + "    Y"},
        {"long exchange keeps its first 9", "W1A", "1234567890", kStamp, "20m CW", "N",
         "W1A" + Spaces(8) + "123456789 " + kStamp + "  20m CW" + Spaces(12) + "    N"},
        {"18-character band/mode meets the separator", "W1A", "2A", kStamp, "ABCDEFGHIJKLMNOPQR",
         "Y", "W1A" + Spaces(8) + "2A" + Spaces(8) + kStamp + "  ABCDEFGHIJKLMNOPQR    Y"},
        {"20-character band/mode keeps its first 18", "W1A", "2A", kStamp, "ABCDEFGHIJKLMNOPQRST",
         "Y", "W1A" + Spaces(8) + "2A" + Spaces(8) + kStamp + "  ABCDEFGHIJKLMNOPQR    Y"},
        {"stamp and answer are neither cut nor padded", "W1A", "2A", "", "20m CW", "",
         "W1A" + Spaces(8) + "2A" + Spaces(8) + "  20m CW" + Spaces(12) + "    "},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ContactLine(c.call, c.exchange, c.stamp, c.bandMode, c.qsl), c.expected)
            << c.name;
    }
}

TEST(ContactLine, NormalLineHasItsColumns) {
    const std::string line = ContactLine("K9XYZ", "3F", kStamp, "40m SSB", "N");
    ASSERT_EQ(line.size(), 65u);
    EXPECT_EQ(line.substr(0, 11), "K9XYZ      ");
    EXPECT_EQ(line.substr(11, 10), "3F        ");
    EXPECT_EQ(line.substr(21, 8), "14:05:09");
    EXPECT_EQ(line.substr(30, 10), "06-24-2023");
    EXPECT_EQ(line.substr(42, 18), "40m SSB           ");
    EXPECT_EQ(line.substr(60, 4), "    ");
    EXPECT_EQ(line[64], 'N');
}

TEST(ContactLine, LongerStampShiftsBandModeAndAnswer) {
    const std::string line = ContactLine("W1A", "2A", "14:05:09  06-24-2023", "20m CW", "Y");
    EXPECT_EQ(line.find("20m CW") + 1, 44u);  // column 44
    EXPECT_EQ(line.size(), 66u);              // answer in column 66
    EXPECT_EQ(line.back(), 'Y');
}

TEST(ContactLine, CutsGiveTheTextsTheBoxesKeep) {
    EXPECT_EQ(CutCallSign("ABCDEFGHIJKL"), "ABCDEFGHI");
    EXPECT_EQ(CutCallSign("W1A"), "W1A");
    EXPECT_EQ(CutExchange("1234567890"), "123456789");
    EXPECT_EQ(CutBandMode("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(CutBandMode(""), "");
}

TEST(ContactLine, EntryQuotesTheLineAndEndsWithCrLf) {
    EXPECT_EQ(LogEntry("W1A  2A"), "\"W1A  2A\"\r\n");
    EXPECT_EQ(LogEntry(""), "\"\"\r\n");
}

}  // namespace
}  // namespace qx
