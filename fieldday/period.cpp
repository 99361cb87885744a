// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/period.h"

namespace qx::fd {

bool Period::Contains(date::sys_seconds utc) const {
    const auto minute = date::floor<std::chrono::minutes>(utc);
    return minute >= first && minute <= last;
}

Period DefaultPeriod(const FieldDayRules& rules, int year) {
    const date::sys_days firstSaturday{date::year{year} / date::June / date::Saturday[1]};
    const date::sys_days saturday = firstSaturday + date::weeks{rules.weekendOfJune - 1};
    return Period{
        .first = saturday + std::chrono::hours{rules.startHourUtc},
        .last = saturday + date::days{1} + std::chrono::hours{rules.endHourUtc} +
                std::chrono::minutes{rules.endMinuteUtc},
    };
}

std::string MinuteText(date::sys_seconds utc) {
    return date::format("%Y-%m-%d %H:%M", date::floor<std::chrono::minutes>(utc));
}

}  // namespace qx::fd
