// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/band_mode_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace qx {
namespace {

// The oracle: the 1-based position of the first occurrence of `needle` in
// `haystack`, case-sensitive, or 0. An empty needle is found at position 1.
std::size_t InStr(std::string_view haystack, std::string_view needle) {
    const std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? 0 : at + 1;
}

struct InStrCase {
    const char* haystack;
    const char* needle;
    std::size_t position;
};

TEST(InStr, GivesTheFirstOneBasedPositionCaseSensitively) {
    const std::vector<InStrCase> cases = {
        {"abc", "a", 1},   {"abc", "c", 3},      {"abc", "B", 0},          {"abc", "abcd", 0},
        {"xxab", "ab", 3}, {"aXaX", "aX", 1},    {"abc", "", 1},           {"", "", 1},
        {"", "a", 0},      {"W1AW 3A", "3A", 6}, {"\x82t\x82", "\x90", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InStr(c.haystack, c.needle), c.position) << c.haystack << " / " << c.needle;
    }
}

TEST(BandModeSearch, FindsWhatInStrFinds) {
    const std::vector<std::string> lines = {
        "",
        "a",
        "20m CW",
        "K1ABC      5A        14:05:07 06-27-2026  20m CW                Y",
        "W1AW       20m SSB   14:05:07 06-27-2026  40m SSB               Y",
        "aaaaab",
        "abababc",
        "20M CW",
        "mmmm 0m CWm"};
    const std::vector<std::string> names = {"",        "a",     "b",           "20m CW", "20m SSB",
                                            "40m SSB", "ab",    "abc",         "aab",    "Y",
                                            "YY",      "0m CW", "1.25m VOICE", "m",      "CWm"};
    for (const auto& name : names) {
        const BandModeSearch search(name);
        for (const auto& line : lines)
            EXPECT_EQ(search.In(line), InStr(line, name))
                << '"' << name << "\" in \"" << line << '"';
    }
}

}  // namespace
}  // namespace qx
