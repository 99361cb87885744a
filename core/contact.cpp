// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contact.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/text/text.h"

namespace qx::fd {
namespace {

// Reads a fixed-column contact line into a compact LoggedContact, or says why it is none.
// ParseContactLine refuses control characters first, then checks the column layout, and only then
// takes the fields, since the later steps count on full columns. ParseStamp turns the stamp into
// local seconds, which are packed into five bytes; Local() must unpack them in the same byte
// order. Band and mode are kept as one table index and split again on request.
static_assert(kCallSignCut < kCallSignWidth && kExchangeCut < kExchangeWidth);

// A stamp's seconds, from year 0000 to the 24:00 of the last day of 9999,
// fit the contact's 40 bits.
constexpr std::int64_t kLocalBound = std::int64_t{1} << 39;
constexpr std::int64_t SecondsOf(date::year_month_day day) {
    return date::local_seconds{date::local_days{day}}.time_since_epoch().count();
}
// Year 0 begins about 62 billion seconds before 1970 and year 10000 about 253 billion after it;
// the bound, 2^39, is about 550 billion.
static_assert(SecondsOf(date::year{0} / 1 / 1) > -kLocalBound &&
              SecondsOf(date::year{10000} / 1 / 1) < kLocalBound);

std::string_view TrimSpaces(std::string_view text) {
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}

// True for an empty text too, so a missing gap would pass; ParseContactLine checks the line's
// length first.
bool AllSpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
    // Nothing checks the range here: the caller must have made sure that `at + 1` lies inside the
    // text.
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::optional<date::local_seconds> ParseStamp(std::string_view stamp) {
    // 0123456789012345678
    // HH:MM:SS MM-DD-YYYY
    if (stamp.size() != kStampLength || stamp[2] != ':' || stamp[5] != ':' || stamp[8] != ' ' ||
        stamp[11] != '-' || stamp[14] != '-')
        return std::nullopt;
    const int hour = TwoDigits(stamp, 0), minute = TwoDigits(stamp, 3),
              second = TwoDigits(stamp, 6);
    const int month = TwoDigits(stamp, 9), day = TwoDigits(stamp, 12);
    const int century = TwoDigits(stamp, 15), yy = TwoDigits(stamp, 17);
    if (hour < 0 || minute < 0 || second < 0 || month < 0 || day < 0 || century < 0 || yy < 0)
        return std::nullopt;
    // Hour 24 passes only as 24:00:00. Added to the date as 24 hours, it makes 24:00:00 12-31-2023
    // the midnight that begins 01-01-2024.
    if (minute > 59 || second > 59 || hour > 24 || (hour == 24 && (minute || second)))
        return std::nullopt;
    const date::year_month_day ymd{date::year{century * 100 + yy},
                                   date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // The digits alone let through month 13 or February 30; the calendar check refuses them, leap
    // years included.
    if (!ymd.ok()) return std::nullopt;
    return date::local_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

std::variant<LoggedContact, LineError> ParseContactLine(std::string_view line) {
    // The logger writes no control characters; one in an entry is a
    // hand edit or a damaged file, and would go on into the Cabrillo and ADIF.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        // Where char is signed, a byte from 0x80 up is negative and would count as below 0x20
        // without the cast.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control != line.end()) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(*control));
        return LineError{"a control character (byte " + std::string(byte) + ") in column " +
                         std::to_string(control - line.begin() + 1)};
    }
    // The cut leaves at least two spaces after the call sign and one after the
    // exchange; the separators around the band/mode are fixed. The reader
    // gives no entry longer than 32767 bytes.
    // Here every column is whole: the line reaches the QSL answer.
    const ContactColumns columns = SplitContactColumns(line);
    // The length test must come first: it makes sure that the call sign column can be cut at 9 and
    // that the exchange has a last character. A line of exactly 64 bytes passes, with an empty QSL
    // answer.
    if (line.size() < kQslColumn || columns.qsl.size() > UINT16_MAX ||
        !AllSpaces(columns.callSign.substr(kCallSignCut)) || columns.exchange.back() != ' ' ||
        !AllSpaces(columns.gapAfterStamp) || !AllSpaces(columns.gapAfterBandMode))
        return LineError{"not a contact line (its columns do not match the logger's)"};
    LoggedContact contact;
    // The arrays hold 9 bytes and are not checked here, so each caller cuts its column to 9 before
    // the call. Spaces inside the text stay.
    const auto copy = [](std::string_view column, auto& bytes, std::uint8_t& length) {
        const std::string_view text = TrimSpaces(column);
        std::copy(text.begin(), text.end(), bytes.begin());
        length = static_cast<std::uint8_t>(text.size());
    };
    copy(columns.callSign.substr(0, kCallSignCut), contact.call_, contact.callLength_);
    copy(columns.exchange.substr(0, kExchangeCut), contact.exchange_, contact.exchangeLength_);
    if (columns.qsl.size() == 1) contact.qsl_ = columns.qsl[0];
    // Only the call sign must be there; an empty exchange is still a contact here.
    if (contact.callLength_ == 0) return LineError{"empty call sign"};
    const std::string_view logged = TrimTrailingSpaces(columns.bandMode);
    const auto bandMode = FindBandModeIndex(logged);
    if (!bandMode)
        return LineError{"band/mode \"" + std::string(logged) + "\" is not one of the 44"};
    contact.bandMode_ = static_cast<std::uint8_t>(*bandMode);
    const std::string_view stamp = columns.stamp;
    auto local = ParseStamp(stamp);
    if (!local) return LineError{"time/date \"" + std::string(stamp) + "\" does not parse"};
    const std::int64_t seconds = local->time_since_epoch().count();
    // Low byte first, with negative seconds in two's complement: -1 is stored as five bytes of
    // 0xFF.
    for (std::size_t i = 0; i < contact.local_.size(); ++i)
        contact.local_[i] = static_cast<std::uint8_t>(seconds >> (8 * i));
    return contact;
}

date::local_seconds LoggedContact::Local() const {
    std::uint64_t bits = 0;
    // Each byte is widened before the shift, as the last one moves up 32 bits, too far for an int.
    for (std::size_t i = 0; i < local_.size(); ++i) bits |= std::uint64_t{local_[i]} << (8 * i);
    // Bit 39 is the sign.
    return date::local_seconds{std::chrono::seconds{static_cast<std::int64_t>(bits << 24) >> 24}};
}

std::string_view LoggedContact::Band() const {
    const std::string_view bandMode = BandModeTable()[bandMode_];
    return bandMode.substr(0, bandMode.find(' '));
}

std::string_view LoggedContact::LogMode() const {
    const std::string_view bandMode = BandModeTable()[bandMode_];
    // Without a space, find gives npos and adding 1 wraps to 0, so the whole text is returned.
    return bandMode.substr(bandMode.find(' ') + 1);
}

}  // namespace qx::fd
