// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/clock.h"

#include <ctime>
#include <stdexcept>

namespace qx {
namespace {

struct LocalReading {
    std::tm tm{};
    long nanoseconds = 0;
};

LocalReading ReadLocal() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    LocalReading r;
    if (localtime_r(&now.tv_sec, &r.tm) == nullptr) {
        throw std::runtime_error("the system clock cannot be read as local time");
    }
    r.nanoseconds = now.tv_nsec;
    return r;
}

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

TimeOfDay SystemClock::Time() {
    const LocalReading r = ReadLocal();
    return TimeOfDay{r.tm.tm_hour, r.tm.tm_min, r.tm.tm_sec,
                     static_cast<int>(r.nanoseconds / 10'000'000)};
}

CalendarDate SystemClock::Date() {
    const LocalReading r = ReadLocal();
    return CalendarDate{r.tm.tm_year + 1900, r.tm.tm_mon + 1, r.tm.tm_mday};
}

std::string TimeText(const TimeOfDay& time) {
    const int seconds =
        time.hour * 3600 + time.minute * 60 + time.second + (time.hundredths >= 50 ? 1 : 0);
    std::string text;
    text.reserve(8);
    AppendTwoDigits(text, seconds / 3600);
    text += ':';
    AppendTwoDigits(text, seconds / 60 % 60);
    text += ':';
    AppendTwoDigits(text, seconds % 60);
    return text;
}

std::string DateText(const CalendarDate& date) {
    std::string text;
    text.reserve(10);
    AppendTwoDigits(text, date.month);
    text += '-';
    AppendTwoDigits(text, date.day);
    text += '-';
    AppendTwoDigits(text, date.year / 100);
    AppendTwoDigits(text, date.year % 100);
    return text;
}

}  // namespace qx
