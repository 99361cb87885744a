// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/period.h"

namespace qx::fd {

// Works out the period of a year and writes UTC times as text. Times are compared by their minute,
// rounded down: with a last minute of 20:59, 20:59:59 is still inside and 21:00:00 is not. The
// text functions all end in the one that appends, so the pattern letters are read in a single
// place.
bool Period::Contains(date::sys_seconds utc) const {
    const auto minute = date::floor<std::chrono::minutes>(utc);
    return minute >= first && minute <= last;
}

Period DefaultPeriod(const FieldDayRules& rules, int year) {
    const date::sys_days firstSaturday{date::year{year} / date::June / date::Saturday[1]};
    // In 2026 the first Saturday of June is the 6th; with `weekendOfJune` 4, three weeks are
    // added, which gives the 27th.
    const date::sys_days saturday = firstSaturday + date::weeks{rules.weekendOfJune - 1};
    return Period{
        .first = saturday + std::chrono::hours{rules.startHourUtc},
        .last = saturday + date::days{1} + std::chrono::hours{rules.endHourUtc} +
                std::chrono::minutes{rules.endMinuteUtc},
    };
}

std::string MinuteText(date::sys_seconds utc) { return UtcText(utc, "Y-m-d H:M"); }

std::string UtcText(date::sys_seconds utc, std::string_view pattern) {
    std::string text;
    // Y grows by three characters and each other letter by one, so "Y-m-d H:M", 9 long, becomes 16
    // and fits the 17 reserved.
    text.reserve(pattern.size() + 8);
    AppendUtcText(text, utc, pattern);
    return text;
}

void AppendUtcText(std::string& text, date::sys_seconds utc, std::string_view pattern) {
    const date::sys_days day = date::floor<date::days>(utc);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<std::chrono::seconds> time{utc - day};
    // Writes the last two digits with a leading zero: 7 becomes "07".
    auto two = [](std::string& out, long value) {
        out += static_cast<char>('0' + value / 10 % 10);
        out += static_cast<char>('0' + value % 10);
    };
    for (char c : pattern) {
        switch (c) {
            case 'Y': {
                const int year = static_cast<int>(ymd.year());
                two(text, year / 100);
                two(text, year % 100);
                break;
            }
            case 'm': two(text, static_cast<unsigned>(ymd.month())); break;
            case 'd': two(text, static_cast<unsigned>(ymd.day())); break;
            case 'H': two(text, time.hours().count()); break;
            case 'M': two(text, time.minutes().count()); break;
            case 'S': two(text, time.seconds().count()); break;
            default: text += c;
        }
    }
}

}  // namespace qx::fd
