// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/time_zone.h"

#include <date/tz.h>

#include <cstdlib>
#include <sstream>

namespace qx::fd {

// Turns local clock times into UTC. `Named` and `OfThisMachine` choose the zone, with a null
// pointer standing for UTC; `LocalToUtc` remembers one offset and its span, and goes back to the
// zone outside it. It holds a reference, so the `LocalZone` must outlive it.
LocalZone LocalZone::Named(const std::string& name) {
    if (name == "UTC") return LocalZone(name, nullptr);
    try {
        return LocalZone(name, date::locate_zone(name));
    } catch (const std::exception&) {
        throw UnknownTimeZone("unknown time zone \"" + name + "\"");
    }
}

LocalZone LocalZone::OfThisMachine() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // A leading colon is dropped: ":Europe/Berlin" is looked up as "Europe/Berlin". An unknown
        // name falls through to the system's zone.
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        try {
            return Named(name);
        } catch (const UnknownTimeZone&) {
        }
    }
    try {
        const date::time_zone* zone = date::current_zone();
        return LocalZone(std::string(zone->name()), zone);
    } catch (const std::exception&) {
        return LocalZone("UTC", nullptr);
    }
}

date::sys_seconds LocalZone::ToUtc(date::local_seconds local) const {
    if (!zone_) return date::sys_seconds{local.time_since_epoch()};
    return zone_->to_sys(local, date::choose::earliest);
}

date::sys_seconds LocalToUtc::operator()(date::local_seconds local) {
    if (!zone_.zone_) return zone_.ToUtc(local);
    // Both bounds start equal, so the first call always looks the zone up.
    if (local >= from_ && local < until_)
        return date::sys_seconds{(local - offset_).time_since_epoch()};
    const date::local_info info = zone_.zone_->get_info(local);
    if (info.result == date::local_info::unique) {
        // The offsets of a zone differ by less than a day: a day inside the
        // span of this offset no summer-time change can reach.
        const auto day = std::chrono::days{1};
        offset_ = info.first.offset;
        // With offset -4h from 2026-03-08 07:00 UTC, the span starts at 03:00 local on 9 March, a
        // day after the change.
        from_ = date::local_seconds{info.first.begin.time_since_epoch() + offset_ + day};
        until_ = date::local_seconds{info.first.end.time_since_epoch() + offset_ - day};
    }
    return zone_.ToUtc(local);
}

std::optional<date::sys_seconds> ParseUtcTime(const std::string& text) {
    std::istringstream in(text);
    date::sys_seconds time;
    in >> date::parse("%Y-%m-%dT%H:%M:%SZ", time);
    // Text left after the "Z", even a space, is refused.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return time;
}

}  // namespace qx::fd
