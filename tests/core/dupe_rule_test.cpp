// SPDX-License-Identifier: GPL-3.0-or-later
// The dupe rule both programs find dupes by: the call's key as a contact line
// keeps the call, and the band and Field Day mode of the band plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/band_modes.h"
#include "core/worked_contact.h"

namespace qx {
namespace {

TEST(DupeRule, TheCallsKeyIsWhatTheContactLineKeepsOfIt) {
    struct Case {
        std::string call;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"w1aw", "W1AW"},
        {"  W1AW  ", "W1AW"},
        {"W1 AW", "W1AW"},              // a space inside: one call for the dupe rule
        {"VE3/W1ABCDEF", "VE3/W1ABC"},  // cut as the contact line cuts it
        {"  VE3/W1ABCDEF", "VE3/W1ABC"},
        {"\x84", "\x8E"},  // code page 850: a umlaut
        {"   ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallKey(c.call), c.key) << c.call;
        std::string reused = "left over";  // as quorvex-fd's writers reuse one
        EXPECT_EQ(CallKeyInto(reused, c.call), c.key) << c.call;
    }
}

TEST(DupeRule, BandAndFieldDayModeComeFromTheBandPlan) {
    for (std::size_t i = 0; i < BandModeTable().size(); ++i) {
        const std::string& name = BandModeTable()[i];
        const auto worked = BandAndModeOf(name);
        ASSERT_TRUE(worked) << name;
        EXPECT_EQ(kBandPlan[worked->band].name, name.substr(0, name.find(' '))) << name;
        EXPECT_EQ(worked->mode, ModeOfLogMode(name.substr(name.find(' ') + 1))) << name;
        EXPECT_EQ(FindBandModeIndex(name), i);
    }
    EXPECT_EQ(BandAndModeOf("20m SSB"), BandAndModeOf("20m VOICE"));
    EXPECT_NE(BandAndModeOf("20m SSB"), BandAndModeOf("20m DATA"));
    EXPECT_FALSE(BandAndModeOf("17m CW"));
    EXPECT_EQ(PlanBandOfFrequency(7'300'000)->name, "40m");
    EXPECT_EQ(PlanBandOfFrequency(7'300'001), nullptr);
}

}  // namespace
}  // namespace qx
