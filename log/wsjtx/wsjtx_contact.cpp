// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_contact.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "core/band_plan.h"
#include "core/contact_line.h"
#include "platform/text/clock.h"
#include "platform/text/cp850.h"

namespace qx::wsjtx {
namespace {

// Turns a contact logged by WSJT-X into a line for the log, or tells why it cannot be one.
// ContactOf leads: it has the texts converted, the band found and the time put into a stamp, then
// composes the line. The call is tested before the band, so a contact lacking both gives noCall.
constexpr std::int64_t kUnixEpochJulianDay = 2'440'588;

}  // namespace

std::string LineText(std::string_view utf8) {
    std::string text = Utf8ToCp850(utf8);
    std::erase_if(text, [](char c) {
        // Where char is signed, code page 850 letters such as 0x82 are negative and would be
        // erased as control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || c == '"';
    });
    return text;
}

std::optional<std::string_view> BandOf(std::uint64_t hz) {
    // Tested before the cast below, which could make a huge value negative.
    if (hz > static_cast<std::uint64_t>(kBandPlan.back().highHz)) return std::nullopt;
    if (const PlanBand* band = PlanBandOfFrequency(static_cast<std::int64_t>(hz)))
        return band->name;
    return std::nullopt;
}

std::string LocalStamp(const DateTime& time) {
    // Counts seconds from 1970: Julian day 2440589 with 3,600,000 ms and an offset of 3600 gives
    // 86,400 + 3,600 - 3,600 = 86,400.
    const std::time_t seconds =
        static_cast<std::time_t>((time.julianDay - kUnixEpochJulianDay) * 86'400 +
                                 time.milliseconds / 1000 - time.offsetSeconds);
    std::tm civil{};
    // A time that is local already goes through gmtime_r, which applies no zone; any other is
    // converted to this computer's zone. Should that fail, the stamp falls back to UTC.
    if ((time.local ? gmtime_r(&seconds, &civil) : localtime_r(&seconds, &civil)) == nullptr)
        gmtime_r(&seconds, &civil);
    const TimeOfDay clock{civil.tm_hour, civil.tm_min, civil.tm_sec,
                          static_cast<int>(time.milliseconds % 1000 / 10)};
    return TimeText(clock) + " " +
           DateText(CalendarDate{civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday});
}

std::string MegahertzText(std::uint64_t hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%06llu", static_cast<unsigned long long>(hz / 1'000'000),
                  static_cast<unsigned long long>(hz % 1'000'000));
    std::string mhz = text;
    // The point stops the cut, so zeros before it stay: 14074000 gives "14.074000" and then
    // "14.074", while 10000000 gives "10." and, without its point, "10".
    mhz.erase(mhz.find_last_not_of('0') + 1);
    if (mhz.ends_with('.')) mhz.pop_back();
    return mhz + " MHz";
}

std::variant<WsjtxContact, NotLogged> ContactOf(const QsoLogged& qso) {
    std::string call = LineText(qso.dxCall);
    // An empty call and one of spaces alone both end here.
    if (call.find_first_not_of(' ') == std::string::npos) return NotLogged::noCall;
    const auto band = BandOf(qso.txFrequencyHz);
    if (!band) return NotLogged::noBand;
    WsjtxContact contact;
    contact.callSign = std::string(CutCallSign(call));
    // The line pads the call with spaces, so spaces after it are not kept.
    contact.callSign.erase(contact.callSign.find_last_not_of(' ') + 1);
    contact.stamp = LocalStamp(qso.timeOff);
    contact.bandMode = std::string(*band) + " DATA";
    contact.line =
        ContactLine(call, LineText(qso.exchangeReceived), contact.stamp, contact.bandMode, "");
    return contact;
}

}  // namespace qx::wsjtx
