// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Field Day entry: the contacts of one or more station logs merged, each
// keeping the log it came from and its entry number there, with the problems
// the check reports. Merging, the dupe rule and the standing of each contact
// are pure functions of the logs' entries, the clock's zone and the period.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fieldday/contact.h"
#include "fieldday/period.h"
#include "fieldday/rules.h"
#include "fieldday/time_zone.h"

namespace qx::fd {

// One station log as read: its name for messages and its entries by the
// logger's reading rule.
struct StationLog {
    std::string name{};
    std::vector<std::string> entries{};
};

enum class Severity { error, warning };

struct Problem {
    std::size_t log = 0;
    std::size_t entry = 0;  // 1-based
    Severity severity = Severity::error;
    std::string message;
};

struct FieldDayEntry {
    std::vector<std::string> logNames;
    std::size_t entryCount = 0;
    Period period;
    std::vector<Contact> contacts;  // every entry that parses, in UTC time order
    std::vector<Problem> problems;  // by log, then entry
};

// The dupe key, and the call sign as the Cabrillo and ADIF write it: upper
// case, without spaces. A call sign with a space inside makes no contact that
// counts.
std::string CallKey(std::string_view call);

// Merges `logs`. The period is `period` when given, otherwise the default one
// of the year most contacts were logged in (the rules' year when there is
// none).
// A contact counts when it is on a Field Day band, inside the period, its call
// sign has no space inside and its exchange is a class and a section; of the contacts that count
// with the same call, band and Field Day mode, the earliest in UTC (then by log and entry) counts
// and each later one is a dupe.
FieldDayEntry MergeLogs(const std::vector<StationLog>& logs, const LocalZone& zone,
                        const std::optional<Period>& period,
                        const FieldDayRules& rules = CurrentRules());

}  // namespace qx::fd
