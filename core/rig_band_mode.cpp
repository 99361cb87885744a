// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rig_band_mode.h"

#include <array>
#include <cstdio>

#include "core/band_plan.h"

namespace qx {
namespace {

// Translates a rig's frequency and mode name into the band and mode names of the log, and writes a
// frequency for display. Bands are looked up in the band plan, modes in a fixed table whose rows
// pair the rig's name with the log's. A value that neither knows gives no result, so the caller
// has to handle the empty case.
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
    if (const PlanBand* band = PlanBandOfFrequency(hz)) return band->name;
    return std::nullopt;
}

// The match is exact, capitals included: "usb" finds nothing, and a variant of a name needs a row
// of its own. The view returned points at a string literal and stays valid for the whole run.
std::optional<std::string_view> LogModeOfRigMode(std::string_view rigMode) {
    for (const ModeName& m : kModes)
        if (m.rigMode == rigMode) return m.logMode;
    return std::nullopt;
}

std::string FrequencyText(std::int64_t hz) {
    const bool negative = hz < 0;
    // The sign is removed in unsigned arithmetic, because negating the lowest 64-bit value as a
    // signed number would overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hz) : hz;
    char digits[32];
    // The remainder is padded to six digits to keep its leading zeros: 7,030,000 Hz gives 7 and
    // 30000, written "7.030000". Without the padding it would read "7.30000".
    std::snprintf(digits, sizeof digits, "%s%llu.%06llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 1'000'000),
                  static_cast<unsigned long long>(magnitude % 1'000'000));
    std::string text = digits;
    // The position of the point plus 4 is the length with three decimals, where the trimming of
    // zeros stops. "7.030000" becomes "7.030" and "14.074150" becomes "14.07415".
    const std::size_t leastDecimals = text.find('.') + 4;
    while (text.size() > leastDecimals && text.back() == '0') text.pop_back();
    return text + " MHz";
}

}  // namespace qx
