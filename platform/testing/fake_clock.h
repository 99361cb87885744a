// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock for tests: it reads whatever the test set, 14:05:07 on 06-27-2026
// until then.
#include "platform/text/clock.h"

namespace qx {

class FakeClock final : public Clock {
public:
    FakeClock() = default;
    FakeClock(CalendarDate date, TimeOfDay time) : date_(date), time_(time) {}
    void Set(CalendarDate date, TimeOfDay time) { date_ = date, time_ = time; }
    void SetTime(TimeOfDay time) { time_ = time; }
    TimeOfDay Time() override { return time_; }
    CalendarDate Date() override { return date_; }

private:
    CalendarDate date_{2026, 6, 27};
    TimeOfDay time_{14, 5, 7, 0};
};

}  // namespace qx
