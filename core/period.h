// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Field Day period, to the minute: a contact is inside when the minute of
// its UTC time lies from the first minute to the last minute, both included.
#include <date/date.h>

#include <string>

#include "core/rules.h"

namespace qx::fd {

struct Period {
    date::sys_seconds first{};  // 18:00:00 UTC Saturday
    date::sys_seconds last{};   // 20:59:00 UTC Sunday

    bool Contains(date::sys_seconds utc) const;
};

// The period of `year` by the rules: from the start hour of the Saturday of
// the rules' full weekend of June (the first full weekend starts on the first
// Saturday of June) to the last minute on the Sunday.
Period DefaultPeriod(const FieldDayRules& rules, int year);

// "2026-06-27 18:00".
std::string MinuteText(date::sys_seconds utc);

// A UTC time written by a pattern of the letters Y (the year's 4 digits),
// m, d, H, M, S (2 digits each) and other characters as they are:
// UtcText(t, "Ymd") is "20260627", UtcText(t, "Y-m-d HM") "2026-06-27 1800".
// A fast stand-in for date::format, which goes through a stream.
std::string UtcText(date::sys_seconds utc, std::string_view pattern);
// The same appended to `text`, for writers that format one per contact.
void AppendUtcText(std::string& text, date::sys_seconds utc, std::string_view pattern);

}  // namespace qx::fd
