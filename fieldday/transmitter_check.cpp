// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/transmitter_check.h"

#include <date/date.h>

#include <algorithm>
#include <deque>
#include <utility>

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
    // The contacts of the last kOnAirTogether, as they go by in time order,
    // and how many of them each station made: a station is on the air while
    // it has one there.
    std::deque<std::pair<date::sys_seconds, std::size_t>> recent;
    std::vector<std::size_t> inRecent(names.size(), 0);
    std::size_t onAir = 0;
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
        for (; !recent.empty() && contact.utc - recent.front().first >= kOnAirTogether;
             recent.pop_front())
            onAir -= --inRecent[recent.front().second] == 0;
        const std::size_t station = stationOf[contact.log];
        recent.emplace_back(contact.utc, station);
        onAir += inRecent[station]++ == 0;
        if (onAir > static_cast<std::size_t>(transmitters)) {
            // Time only goes on: a station on the air now was on the air at
            // the contact before, unless it is this contact's.
            if (!over) {
                from = contact.utc;
                for (std::size_t s = 0; s < names.size(); ++s) together[s] = inRecent[s] > 0;
            }
            over = true;
            together[station] = 1;
        } else if (over) {
            close();
        }
    }
    if (over) close();
    return warnings;
}

}  // namespace qx::fd
