// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rig_band_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/band_modes.h"

namespace qx {
namespace {

bool InTable(const std::string& bandMode) {
    const auto& table = BandModeTable();
    return std::find(table.begin(), table.end(), bandMode) != table.end();
}

TEST(RigBandMode, FrequencyToTheTablesBandEdgesIncluded) {
    struct Case {
        std::int64_t hz;
        const char* band;  // nullptr: no band of the table
    };
    const Case cases[] = {
        {1'799'999, nullptr},   {1'800'000, "160m"},
        {2'000'000, "160m"},    {2'000'001, nullptr},
        {3'499'999, nullptr},   {3'500'000, "80m"},
        {3'573'000, "80m"},     {4'000'000, "80m"},
        {5'357'000, nullptr},  // 60m
        {6'999'999, nullptr},   {7'000'000, "40m"},
        {7'030'000, "40m"},     {7'300'000, "40m"},
        {7'300'001, nullptr},   {10'100'000, "30m"},
        {10'150'000, "30m"},    {10'150'001, nullptr},
        {13'999'999, nullptr},  {14'000'000, "20m"},
        {14'250'000, "20m"},    {14'350'000, "20m"},
        {14'350'001, nullptr},  {18'100'000, nullptr},  // 17m
        {21'000'000, "15m"},    {21'450'000, "15m"},
        {21'450'001, nullptr},  {24'940'000, nullptr},  // 12m
        {28'000'000, "10m"},    {29'700'000, "10m"},
        {29'700'001, nullptr},  {49'999'999, nullptr},
        {50'000'000, "6m"},     {54'000'000, "6m"},
        {70'200'000, nullptr},  // 4m
        {144'000'000, "2m"},    {146'520'000, "2m"},
        {148'000'000, "2m"},    {148'000'001, nullptr},
        {222'000'000, "1.25m"}, {225'000'000, "1.25m"},
        {420'000'000, "70cm"},  {450'000'000, "70cm"},
        {450'000'001, nullptr}, {1'296'000'000, nullptr},  // 23cm
        {0, nullptr},           {-7'030'000, nullptr},
    };
    for (const Case& c : cases) {
        const auto band = BandOfFrequency(c.hz);
        if (c.band == nullptr) {
            EXPECT_FALSE(band.has_value()) << c.hz << " Hz gave " << *band;
        } else {
            ASSERT_TRUE(band.has_value()) << c.hz << " Hz";
            EXPECT_EQ(*band, c.band) << c.hz << " Hz";
            EXPECT_TRUE(InTable(std::string(*band) + " CW")) << *band;
        }
    }
}

TEST(RigBandMode, HamlibModeToTheLogsMode) {
    struct Case {
        const char* rigMode;
        const char* logMode;  // nullptr: not mapped
    };
    const Case cases[] = {
        {"CW", "CW"},       {"CWR", "CW"},     {"CWN", "CW"},        {"USB", "SSB"},
        {"LSB", "SSB"},     {"AM", "VOICE"},   {"FM", "VOICE"},      {"WFM", "VOICE"},
        {"FMN", "VOICE"},   {"AMS", "VOICE"},  {"DSB", "VOICE"},     {"D-STAR", "VOICE"},
        {"C4FM", "VOICE"},  {"RTTY", "DATA"},  {"RTTYR", "DATA"},    {"PKTUSB", "DATA"},
        {"PKTLSB", "DATA"}, {"PKTFM", "DATA"}, {"FM-D", "DATA"},     {"PKTFMN", "DATA"},
        {"AM-D", "DATA"},   {"PSK", "DATA"},   {"PSKR", "DATA"},     {"FAX", "DATA"},
        {"SPEC", nullptr},  {"IQ", nullptr},   {"ECSSUSB", nullptr}, {"", nullptr},
        {"cw", nullptr},    {"USB ", nullptr},
    };
    for (const Case& c : cases) {
        const auto mode = LogModeOfRigMode(c.rigMode);
        if (c.logMode == nullptr) {
            EXPECT_FALSE(mode.has_value()) << '"' << c.rigMode << "\" gave " << *mode;
        } else {
            ASSERT_TRUE(mode.has_value()) << c.rigMode;
            EXPECT_EQ(*mode, c.logMode) << c.rigMode;
            EXPECT_TRUE(InTable("20m " + std::string(*mode))) << *mode;
        }
    }
}

TEST(RigBandMode, FrequencyTextShowsWhatItNeeds) {
    EXPECT_EQ(FrequencyText(7'030'000), "7.030 MHz");
    EXPECT_EQ(FrequencyText(14'074'150), "14.07415 MHz");
    EXPECT_EQ(FrequencyText(146'520'000), "146.520 MHz");
    EXPECT_EQ(FrequencyText(1'296'000'001), "1296.000001 MHz");
    EXPECT_EQ(FrequencyText(0), "0.000 MHz");
}

}  // namespace
}  // namespace qx
