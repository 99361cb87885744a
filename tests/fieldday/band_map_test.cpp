// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard's band map from the stations' marks.
#include "fieldday/serve/band_map.h"

#include <gtest/gtest.h>

namespace qx::fd {
namespace {

// A mark written at 18:10:00 on its laptop's clock.
std::string MarkText(const std::string& onAir) {
    return "laptop = \"tent\"\nsince = \"2026-06-27T18:00:00Z\"\nclock = "
           "\"2026-06-27T18:10:00Z\"\nclaim = 1\n" +
           onAir;
}

TEST(ScoreboardBandMap, EachMarkIsCurrentOnlyWhileFreshAndOnTheAir) {
    const std::string on =
        "band_mode = \"20m CW\"\nband_mode_since = \"2026-06-27T18:08:00Z\"\n"
        "operator = \"K1ABC\"\n";
    struct Case {
        const char* what;
        std::string text;
        std::int64_t heard;
        bool current;
    };
    const std::vector<Case> cases = {
        {"fresh, two minutes on the band", MarkText(on), 5, true},
        {"not heard from for three minutes", MarkText(on), 180, false},
        {"nine minutes on the band and not heard for a minute", MarkText(on), 7 * 60 + 59, false},
        {"an hour on the band, a contact a minute ago",
         MarkText("band_mode = \"40m SSB\"\nband_mode_since = \"2026-06-27T17:10:00Z\"\n"
                  "last_contact = \"2026-06-27T18:09:00Z\"\n"),
         5, true},
        {"an hour on the band with no contact",
         MarkText("band_mode = \"40m SSB\"\nband_mode_since = \"2026-06-27T17:10:00Z\"\n"), 5,
         false},
        {"a mark of an earlier version: no band", MarkText(""), 5, false},
    };
    for (const Case& c : cases) {
        const auto row = BandMapRowOf(c.text, "a", c.heard);
        ASSERT_TRUE(row.has_value()) << c.what;
        EXPECT_EQ(row->current, c.current) << c.what;
    }
    const auto row = BandMapRowOf(MarkText(on), "a", 5);
    EXPECT_EQ(row->bandMode, "20m CW");
    EXPECT_EQ(row->operatorCall, "K1ABC");
    EXPECT_EQ(row->onBandSeconds, 125);
    EXPECT_EQ(BandMapJson({*row}),
              "\"band_map\": [{\"station\": \"a\", \"band_mode\": \"20m CW\", \"operator\": "
              "\"K1ABC\", \"last_contact\": null, \"on_band_seconds\": 125, \"current\": true}]");
    // What is no mark, or a band/mode too long to be one.
    EXPECT_FALSE(BandMapRowOf("laptop = ", "a", 0).has_value());
    EXPECT_FALSE(BandMapRowOf("band_mode = \"20m CW\"\n", "a", 0).has_value());
    EXPECT_EQ(
        BandMapRowOf(MarkText("band_mode = \"" + std::string(30, 'x') + "\"\n"), "a", 0)->bandMode,
        "");
}

}  // namespace
}  // namespace qx::fd
