// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock: read for the time of day and for the date separately, as the
// time stamp reads the time first, then the date.
#include <string>

namespace qx {

struct TimeOfDay {
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
    int hundredths = 0;  // 0-99
};

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay Time() = 0;
    virtual CalendarDate Date() = 0;
};

// The system's local time.
class SystemClock final : public Clock {
public:
    TimeOfDay Time() override;
    CalendarDate Date() override;
};

// "HH:MM:SS" with the hundredths taken to the nearest second; the carry runs
// into minutes and hours and the hour does not wrap (23:59:59.50 is 24:00:00).
std::string TimeText(const TimeOfDay& time);
// "MM-DD-YYYY".
std::string DateText(const CalendarDate& date);

}  // namespace qx
