// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/transmitter_check.h"

#include <date/date.h>

#include <algorithm>
#include <optional>

namespace qx::fd {
namespace {

std::string FromMinute(date::sys_seconds at) {
    return date::format("%Y-%m-%d %H:%M UTC", date::floor<std::chrono::minutes>(at));
}

}  // namespace

std::vector<std::string> TransmitterWarnings(const FieldDayEntry& entry, int transmitters,
                                             const std::string& fieldDayClass,
                                             const std::string& file) {
    std::vector<std::string> warnings;
    if (transmitters <= 0) return warnings;
    // The stations in name order, each once (two logs of one station are
    // one), and each log's among them.
    std::vector<std::string> names(entry.stationNames);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::size_t> stationOf;
    for (const std::string& name : entry.stationNames)
        stationOf.push_back(static_cast<std::size_t>(
            std::lower_bound(names.begin(), names.end(), name) - names.begin()));
    // Each station's newest contact so far, as the contacts go by in time order.
    std::vector<std::optional<date::sys_seconds>> newest(names.size());
    bool over = false;
    date::sys_seconds from{};
    std::vector<char> together(names.size(), 0);
    auto close = [&] {
        std::string list;
        std::size_t count = 0;
        for (std::size_t s = 0; s < names.size(); ++s) {
            if (!together[s]) continue;
            list += (list.empty() ? "" : ", ") + names[s];
            ++count;
        }
        warnings.push_back(file + ": warning: " + std::to_string(count) +
                           " stations on the air at once from " + FromMinute(from) + " (" + list +
                           "); " + fieldDayClass + " allows " + std::to_string(transmitters));
        std::fill(together.begin(), together.end(), 0);
        over = false;
    };
    for (const Contact& contact : entry.contacts) {
        if (contact.log >= entry.settings.size() || entry.settings[contact.log].gota) continue;
        newest[stationOf[contact.log]] = contact.utc;
        const auto onAir = [&](std::size_t s) {
            return newest[s] && contact.utc - *newest[s] < kOnAirTogether;
        };
        std::size_t count = 0;
        for (std::size_t s = 0; s < names.size(); ++s) count += onAir(s);
        if (count > static_cast<std::size_t>(transmitters)) {
            if (!over) from = contact.utc;
            over = true;
            for (std::size_t s = 0; s < names.size(); ++s)
                if (onAir(s)) together[s] = 1;
        } else if (over) {
            close();
        }
    }
    if (over) close();
    return warnings;
}

}  // namespace qx::fd
