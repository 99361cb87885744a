// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zone of the logging laptops' clocks, and local time to UTC with the
// summer-time rules of the IANA time-zone database (the tzdata package).
#include <date/date.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace date {
class time_zone;
}

namespace qx::fd {

// A zone name the database does not know.
class UnknownTimeZone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalZone {
public:
    // "UTC" needs no database; any other name is looked up. Throws
    // `UnknownTimeZone`.
    static LocalZone Named(const std::string& name);
    // This machine's zone: TZ when it is set, else the system's zone, else UTC.
    static LocalZone OfThisMachine();

    const std::string& Name() const { return name_; }
    // A time that the summer-time change skipped is taken as the UTC time at
    // the change; a time that occurred twice, as its first occurrence.
    date::sys_seconds ToUtc(date::local_seconds local) const;

private:
    friend class LocalToUtc;
    LocalZone(std::string name, const date::time_zone* zone)
        : name_(std::move(name)), zone_(zone) {}
    std::string name_;
    const date::time_zone* zone_ = nullptr;  // nullptr: UTC
};

// `LocalZone::ToUtc` for many times close to each other, as a log's are: the
// zone's offset is looked up again only away from the span it was found
// for. Not to be shared between threads.
class LocalToUtc {
public:
    explicit LocalToUtc(const LocalZone& zone) : zone_(zone) {}
    date::sys_seconds operator()(date::local_seconds local);

private:
    const LocalZone& zone_;
    // Local times from `from` until `until` are UTC + `offset`; none at first.
    date::local_seconds from_{}, until_{};
    std::chrono::seconds offset_{0};
};

// "2026-06-27T18:00:00Z"; nothing when the text is not that form.
std::optional<date::sys_seconds> ParseUtcTime(const std::string& text);

}  // namespace qx::fd
