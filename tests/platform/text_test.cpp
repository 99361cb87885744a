// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/fit_text.h"

namespace qx {
namespace {

struct SingleCase {
    float value;
    const char* text;
};

TEST(Text, SingleToTextFollowsTheFreeFormatRule) {
    const std::vector<SingleCase> cases = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {12.0f, " 12"},
        {-3.0f, "-3"},
        {100.0f, " 100"},
        {32767.0f, " 32767"},
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},
        {1e7f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {16777216.0f, " 1.677722E+07"},
        {99999999.0f, " 1E+08"},
        {-1e7f, "-1E+07"},
        {3.4e38f, " 3.4E+38"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {1.5f, " 1.5"},
        {0.1f, " .1"},
        {0.01f, " .01"},
        {0.001f, " .001"},
        {123.4567f, " 123.4567"},
        {1.0f / 3.0f, " .3333333"},
        {2.0f / 3.0f, " .6666667"},
        // Seven places after the point at the most: the boundary of fixed notation.
        {1e-7f, " .0000001"},
        {1.5e-7f, " 1.5E-07"},
        {1e-8f, " 1E-08"},
        {0.03333333f, " 3.333333E-02"},  // eight places: exponent form
        {0.0123f, " .0123"},
        {-1e-20f, "-1E-20"},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleToText(c.value), c.text) << c.value;
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(Text, DoubleToTextShowsFifteenDigitsAndTheDExponent) {
    const std::vector<DoubleCase> cases = {
        {0.0, " 0"},
        {1.0, " 1"},
        {2.0, " 2"},
        {100000.0, " 100000"},
        {-2.5, "-2.5"},
        {0.1, " .1"},
        {0.1 + 0.2, " .3"},
        {1.0 / 3.0, " .333333333333333"},
        {999999999999999.0, " 999999999999999"},
        {1e15, " 1D+15"},
        {1e16, " 1D+16"},
        {123456789012345678.0, " 1.23456789012346D+17"},
        {1e-15, " .000000000000001"},
        {1e-16, " 1D-16"},
        {-1e300, "-1D+300"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleToText(c.value), c.text) << c.value;
}

TEST(Text, PageCounterRoundTripsThroughText) {
    std::string page = "0";
    for (int i = 1; i <= 100001; ++i) page = DoubleToText(TextToNumber(page) + 1);
    EXPECT_EQ(page, " 100001");
}

struct NumberCase {
    const char* text;
    double value;
};

TEST(Text, TextToNumberReadsTheLeadingNumber) {
    const std::vector<NumberCase> cases = {
        {"", 0},          {"abc", 0},     {"-", 0},
        {".", 0},         {"+.", 0},      {" 1", 1},
        {" \t\n 12", 12}, {"\r5", 0},  // only space, tab and line feed are skipped
        {"007", 7},       {"-3.5", -3.5}, {"+7", 7},
        {".5", 0.5},      {"5.", 5},      {"12abc", 12},
        {" 3 ", 3},       {"1 2", 1},     {"1E3", 1000},
        {"1e3", 1000},    {"1D+2", 100},  {"1d2", 100},
        {"2.5E-1", 0.25}, {"1E", 1},      {"1E+", 1},
        {"1E-x", 1},      {"--1", 0},     {" 1.23456789012346D+17", 1.23456789012346e17},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, TextToNumberOutOfRangeGivesInfinityOrZero) {
    EXPECT_EQ(TextToNumber("1E400"), HUGE_VAL);
    EXPECT_EQ(TextToNumber("-1E400"), -HUGE_VAL);
    EXPECT_EQ(TextToNumber("1E-400"), 0.0);
}

struct TrimCase {
    std::string text;
    std::string trailingTrimmed;
    std::string leadingTrimmed;
};

TEST(Text, TrimmingRemovesTheSpaceCharacterOnly) {
    const std::vector<TrimCase> cases = {
        {"", "", ""},
        {"   ", "", ""},
        {"ab", "ab", "ab"},
        {"  ab  ", "  ab", "ab  "},
        {"\tab\t", "\tab\t", "\tab\t"},
        {" \t ab \t ", " \t ab \t", "\t ab \t "},
        {"\xFFz\xFF", "\xFFz\xFF", "\xFFz\xFF"},  // the code page's no-break space stays
        {std::string("a\0 ", 3), std::string("a\0", 2), std::string("a\0 ", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimTrailingSpaces(c.text), c.trailingTrimmed) << '"' << c.text << '"';
        EXPECT_EQ(TrimLeadingSpaces(c.text), c.leadingTrimmed) << '"' << c.text << '"';
    }
}

TEST(Text, LeftOfCutsAtTheEnd) {
    EXPECT_EQ(LeftOf("abcdef", 2), "ab");
    EXPECT_EQ(LeftOf("abc", 40), "abc");
    EXPECT_EQ(LeftOf("abc", 0), "");
}

TEST(Text, IntegerTextHasNoLeadingSpace) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(12), "12");
    EXPECT_EQ(IntegerText(-1), "-1");
    EXPECT_EQ(IntegerText(-32768), "-32768");
    EXPECT_EQ(IntegerText(LLONG_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// A text too long for its columns is cut on purpose, with the mark where the
// characters went; a list names what fits and counts the rest.
TEST(FitText, CutsWithTheMarkAndCountsWhatDoesNotFit) {
    EXPECT_EQ(FitEnd("W1AW", 4), "W1AW");
    EXPECT_EQ(FitEnd("W1AWX", 4), "W1A~");
    EXPECT_EQ(FitEnd("W1AW", 0), "");
    EXPECT_EQ(FitMiddle("rigctld 127.0.0.1:31561", 23), "rigctld 127.0.0.1:31561");
    EXPECT_EQ(FitMiddle("/dev/serial/by-id/usb-port0", 13), "/dev/ser~ort0");
    struct Case {
        std::vector<std::string> items;
        std::size_t width;
        const char* fitted;
    };
    const Case cases[] = {
        {{}, 10, ""},
        {{"a", "b"}, 4, "a, b"},
        {{"a", "b", "c", "d"}, 10, "a, b, c, d"},
        {{"a", "b", "c", "d"}, 9, "a +3 more"},
        {{"aa", "b", "ccc", "dddd"}, 14, "aa, b +2 more"},
        {{"alpha-station", "b"}, 12, "alp~ +1 more"},
        {{"alpha-station"}, 6, "alpha~"},
        {{"a", "b"}, 3, "a,~"},
    };
    for (const Case& c : cases) {
        const std::string fitted = JoinWithin(c.items, c.width);
        EXPECT_EQ(fitted, c.fitted) << c.width;
        EXPECT_LE(fitted.size(), c.width) << c.fitted;
    }
}

}  // namespace
}  // namespace qx
