// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The laptop's time zone fixed for a test, and given back after it: US Eastern
// with its summer time, as a rule the C library reads without a time-zone
// database (UTC-5 in winter, UTC-4 from March to November).
#include <cstdlib>
#include <ctime>
#include <string>

namespace qx::testing {

class FixedTimeZone {
public:
    FixedTimeZone() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    ~FixedTimeZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace qx::testing
