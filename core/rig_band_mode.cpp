// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rig_band_mode.h"

#include <array>
#include <cstdio>

namespace qx {
namespace {

struct BandEdges {
    std::string_view band;
    std::int64_t lowHz;
    std::int64_t highHz;
};

// The amateur allocations of the United States and Canada, where Field Day is
// worked, for the bands of the band/mode table.
constexpr std::array kBands{
    BandEdges{.band = "160m", .lowHz = 1'800'000, .highHz = 2'000'000},
    BandEdges{.band = "80m", .lowHz = 3'500'000, .highHz = 4'000'000},
    BandEdges{.band = "40m", .lowHz = 7'000'000, .highHz = 7'300'000},
    BandEdges{.band = "30m", .lowHz = 10'100'000, .highHz = 10'150'000},
    BandEdges{.band = "20m", .lowHz = 14'000'000, .highHz = 14'350'000},
    BandEdges{.band = "15m", .lowHz = 21'000'000, .highHz = 21'450'000},
    BandEdges{.band = "10m", .lowHz = 28'000'000, .highHz = 29'700'000},
    BandEdges{.band = "6m", .lowHz = 50'000'000, .highHz = 54'000'000},
    BandEdges{.band = "2m", .lowHz = 144'000'000, .highHz = 148'000'000},
    BandEdges{.band = "1.25m", .lowHz = 222'000'000, .highHz = 225'000'000},
    BandEdges{.band = "70cm", .lowHz = 420'000'000, .highHz = 450'000'000},
};

struct ModeName {
    std::string_view rigMode;
    std::string_view logMode;
};

// Hamlib 4 names PKTFM and PKTAM "FM-D" and "AM-D" when it prints them.
constexpr std::array kModes{
    ModeName{.rigMode = "CW", .logMode = "CW"},
    ModeName{.rigMode = "CWR", .logMode = "CW"},
    ModeName{.rigMode = "CWN", .logMode = "CW"},
    ModeName{.rigMode = "USB", .logMode = "SSB"},
    ModeName{.rigMode = "LSB", .logMode = "SSB"},
    ModeName{.rigMode = "AM", .logMode = "VOICE"},
    ModeName{.rigMode = "AMN", .logMode = "VOICE"},
    ModeName{.rigMode = "AMS", .logMode = "VOICE"},
    ModeName{.rigMode = "SAM", .logMode = "VOICE"},
    ModeName{.rigMode = "SAL", .logMode = "VOICE"},
    ModeName{.rigMode = "SAH", .logMode = "VOICE"},
    ModeName{.rigMode = "DSB", .logMode = "VOICE"},
    ModeName{.rigMode = "FM", .logMode = "VOICE"},
    ModeName{.rigMode = "FMN", .logMode = "VOICE"},
    ModeName{.rigMode = "WFM", .logMode = "VOICE"},
    // Digital voice counts as phone at Field Day.
    ModeName{.rigMode = "D-STAR", .logMode = "VOICE"},
    ModeName{.rigMode = "C4FM", .logMode = "VOICE"},
    ModeName{.rigMode = "P25", .logMode = "VOICE"},
    ModeName{.rigMode = "DPMR", .logMode = "VOICE"},
    ModeName{.rigMode = "NXDN-VN", .logMode = "VOICE"},
    ModeName{.rigMode = "NXDN-N", .logMode = "VOICE"},
    ModeName{.rigMode = "DCR", .logMode = "VOICE"},
    ModeName{.rigMode = "RTTY", .logMode = "DATA"},
    ModeName{.rigMode = "RTTYR", .logMode = "DATA"},
    ModeName{.rigMode = "PKTUSB", .logMode = "DATA"},
    ModeName{.rigMode = "PKTLSB", .logMode = "DATA"},
    ModeName{.rigMode = "PKTFM", .logMode = "DATA"},
    ModeName{.rigMode = "FM-D", .logMode = "DATA"},
    ModeName{.rigMode = "PKTFMN", .logMode = "DATA"},
    ModeName{.rigMode = "PKTAM", .logMode = "DATA"},
    ModeName{.rigMode = "AM-D", .logMode = "DATA"},
    ModeName{.rigMode = "PSK", .logMode = "DATA"},
    ModeName{.rigMode = "PSKR", .logMode = "DATA"},
    ModeName{.rigMode = "FAX", .logMode = "DATA"},
};

}  // namespace

std::optional<std::string_view> BandOfFrequency(std::int64_t hz) {
    for (const BandEdges& b : kBands)
        if (hz >= b.lowHz && hz <= b.highHz) return b.band;
    return std::nullopt;
}

std::optional<std::string_view> LogModeOfRigMode(std::string_view rigMode) {
    for (const ModeName& m : kModes)
        if (m.rigMode == rigMode) return m.logMode;
    return std::nullopt;
}

std::string FrequencyText(std::int64_t hz) {
    const bool negative = hz < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hz) : hz;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%s%llu.%06llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 1'000'000),
                  static_cast<unsigned long long>(magnitude % 1'000'000));
    std::string text = digits;
    const std::size_t leastDecimals = text.find('.') + 4;
    while (text.size() > leastDecimals && text.back() == '0') text.pop_back();
    return text + " MHz";
}

}  // namespace qx
