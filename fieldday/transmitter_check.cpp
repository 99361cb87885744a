// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/transmitter_check.h"

#include <date/date.h>

#include <algorithm>
#include <map>
#include <set>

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
    // Each station's newest contact so far, as the contacts go by in time order.
    std::map<std::string, date::sys_seconds> newest;
    bool over = false;
    date::sys_seconds from{};
    std::set<std::string> together;
    auto close = [&] {
        std::string names;
        for (const std::string& name : together) names += (names.empty() ? "" : ", ") + name;
        warnings.push_back(file + ": warning: " + std::to_string(together.size()) +
                           " stations on the air at once from " + FromMinute(from) + " (" + names +
                           "); " + fieldDayClass + " allows " + std::to_string(transmitters));
        together.clear();
        over = false;
    };
    for (const Contact& contact : entry.contacts) {
        if (contact.log >= entry.settings.size() || entry.settings[contact.log].gota) continue;
        newest[entry.stationNames[contact.log]] = contact.utc;
        std::set<std::string> onAir;
        for (const auto& [name, at] : newest)
            if (contact.utc - at < kOnAirTogether) onAir.insert(name);
        const bool exceeds = onAir.size() > static_cast<std::size_t>(transmitters);
        if (exceeds) {
            if (!over) from = contact.utc;
            over = true;
            together.insert(onAir.begin(), onAir.end());
        } else if (over) {
            close();
        }
    }
    if (over) close();
    return warnings;
}

}  // namespace qx::fd
