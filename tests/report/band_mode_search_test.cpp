#include "report/band_mode_search.h"

#include <gtest/gtest.h>

#include "platform/text/text.h"

namespace qx {
namespace {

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
