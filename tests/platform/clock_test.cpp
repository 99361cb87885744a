// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qx {
namespace {

struct TimeCase {
    TimeOfDay time;
    const char* text;
};

TEST(Clock, TimeTextRoundsToTheNearestSecondWithoutWrapping) {
    const std::vector<TimeCase> cases = {
        {{0, 0, 0, 0}, "00:00:00"},     {{14, 5, 7, 0}, "14:05:07"},
        {{0, 0, 0, 49}, "00:00:00"},    {{0, 0, 0, 50}, "00:00:01"},
        {{9, 15, 59, 62}, "09:16:00"},  {{12, 59, 59, 99}, "13:00:00"},
        {{23, 59, 59, 49}, "23:59:59"}, {{23, 59, 59, 50}, "24:00:00"},
        {{23, 59, 59, 99}, "24:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeText(c.time), c.text) << c.time.hour << ':' << c.time.minute << ':'
                                            << c.time.second << '.' << c.time.hundredths;
    }
}

TEST(Clock, DateTextIsMonthDayYear) {
    EXPECT_EQ(DateText({2026, 6, 27}), "06-27-2026");
    EXPECT_EQ(DateText({1999, 12, 31}), "12-31-1999");
    EXPECT_EQ(DateText({2000, 1, 1}), "01-01-2000");
    EXPECT_EQ(DateText({987, 1, 9}), "01-09-0987");
}

// Puts the process into a fixed time zone for one test.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FixedTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

std::time_t RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(Clock, SystemClockReadsLocalTime) {
    // Five and a half hours east of UTC: a clock that read universal time, or
    // the machine's own zone, would show other hours.
    FixedTimeZone zone("QVX-05:30");
    SystemClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = RealtimeSeconds();
        const TimeOfDay time = clock.Time();
        const CalendarDate date = clock.Date();
        const std::time_t after = RealtimeSeconds();

        std::tm expected{};
        const std::time_t shifted = before + 5 * 3600 + 30 * 60;
        gmtime_r(&shifted, &expected);
        if (after != before) continue;  // a second boundary passed: read again

        EXPECT_EQ(time.hour, expected.tm_hour);
        EXPECT_EQ(time.minute, expected.tm_min);
        EXPECT_EQ(time.second, expected.tm_sec);
        EXPECT_GE(time.hundredths, 0);
        EXPECT_LE(time.hundredths, 99);
        EXPECT_EQ(date.year, expected.tm_year + 1900);
        EXPECT_EQ(date.month, expected.tm_mon + 1);
        EXPECT_EQ(date.day, expected.tm_mday);
        return;
    }
    GTEST_SKIP() << "the clock kept crossing second boundaries";
}

}  // namespace
}  // namespace qx
