// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the radio is on, named as the band/mode table names it: a frequency to
// one of the table's bands, a mode as Hamlib names it to one of the log's four
// modes. Pure functions; nothing of Hamlib is linked here, the names are the
// texts Hamlib gives for its modes (rig_strrmode) or takes (rigctl's M).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The band of the table that holds `hz`, both edges included ("40m" for
// 7,000,000 to 7,300,000 Hz), or nothing outside the table's bands (17m, 60m,
// 23cm, ...).
std::optional<std::string_view> BandOfFrequency(std::int64_t hz);

// CW, CWR, CWN -> "CW"; USB, LSB -> "SSB"; AM, FM, WFM and their narrow and
// synchronous forms, DSB and the digital voice modes -> "VOICE"; RTTY, RTTYR,
// the packet modes, PSK, PSKR, FAX -> "DATA"; anything else nothing.
std::optional<std::string_view> LogModeOfRigMode(std::string_view rigMode);

// The frequency for the operator: MHz with three to six decimals, as many as
// it needs ("7.030 MHz", "14.07415 MHz").
std::string FrequencyText(std::int64_t hz);

}  // namespace qx
