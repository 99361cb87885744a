// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/contact.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "log/band_modes.h"
#include "log/contact_line.h"
#include "platform/text/text.h"

namespace qx::fd {
namespace {

constexpr std::size_t kExchangeColumn = kCallSignWidth;
constexpr std::size_t kStampColumn = kExchangeColumn + kExchangeWidth;
constexpr std::size_t kStampLength = 19;
constexpr std::size_t kBandModeColumn = kStampColumn + kStampLength + 2;
constexpr std::size_t kQslColumn = kBandModeColumn + kBandModeWidth + 4;

std::string_view TrimSpaces(std::string_view text) {
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}

bool AllSpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The entry of the log's band/mode table named `name`, or an empty view.
std::string_view FindBandMode(std::string_view name) {
    // Every entry's band/mode is looked up: a sorted copy, searched.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> table(BandModeTable().begin(), BandModeTable().end());
        std::sort(table.begin(), table.end());
        return table;
    }();
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name);
    return found != sorted.end() && *found == name ? *found : std::string_view();
}

// Two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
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
    if (minute > 59 || second > 59 || hour > 24 || (hour == 24 && (minute || second)))
        return std::nullopt;
    const date::year_month_day ymd{date::year{century * 100 + yy},
                                   date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    return date::local_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

std::variant<LoggedContact, LineError> ParseContactLine(std::string_view line) {
    // The logger writes no control characters; one in an entry is a
    // hand edit or a damaged file, and would go on into the Cabrillo and ADIF.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control != line.end()) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(*control));
        return LineError{"a control character (byte " + std::string(byte) + ") in column " +
                         std::to_string(control - line.begin() + 1)};
    }
    // The cut leaves at least two spaces after the call sign and one after the
    // exchange; the separators around the band/mode are fixed.
    if (line.size() < kQslColumn || !AllSpaces(line.substr(kCallSignCut, 2)) ||
        line[kStampColumn - 1] != ' ' || !AllSpaces(line.substr(kBandModeColumn - 2, 2)) ||
        !AllSpaces(line.substr(kQslColumn - 4, 4)))
        return LineError{"not a contact line (its columns do not match the logger's)"};
    LoggedContact contact{
        .call = std::string(TrimSpaces(line.substr(0, kCallSignWidth))),
        .exchange = std::string(TrimSpaces(line.substr(kExchangeColumn, kExchangeWidth))),
        .qsl = std::string(line.substr(kQslColumn)),
    };
    if (contact.call.empty()) return LineError{"empty call sign"};
    const std::string_view logged =
        TrimTrailingSpaces(line.substr(kBandModeColumn, kBandModeWidth));
    const std::string_view bandMode = FindBandMode(logged);
    if (bandMode.empty())
        return LineError{"band/mode \"" + std::string(logged) + "\" is not one of the 44"};
    const std::size_t space = bandMode.find(' ');
    contact.band = bandMode.substr(0, space);
    contact.logMode = bandMode.substr(space + 1);
    const std::string_view stamp = line.substr(kStampColumn, kStampLength);
    auto local = ParseStamp(stamp);
    if (!local) return LineError{"time/date \"" + std::string(stamp) + "\" does not parse"};
    contact.local = *local;
    return contact;
}

}  // namespace qx::fd
