// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/entry.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/files/file_io.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

bool Earlier(const Contact& a, const Contact& b) {
    return std::tie(a.utc, a.log, a.entry) < std::tie(b.utc, b.log, b.entry);
}

int YearOf(date::local_seconds local) {
    return static_cast<int>(date::year_month_day{date::floor<date::days>(local)}.year());
}

// The year most contacts were logged in (the earlier one on a tie), so that
// one laptop whose clock lost its date does not move the period of all.
int LogsYear(const std::vector<Contact>& contacts, int none) {
    std::map<int, std::size_t> counts;
    for (const Contact& contact : contacts)
        ++counts[YearOf(date::local_seconds{contact.utc.time_since_epoch()})];
    int year = none;
    std::size_t most = 0;
    for (const auto& [candidate, count] : counts)
        if (count > most) std::tie(year, most) = std::tie(candidate, count);
    return year;
}

bool HasSpaceInside(const std::string& call) {
    return call.find(' ') != std::string::npos;  // the reader trimmed the spaces around it
}

std::string Where(const FieldDayEntry& entry, const Contact& contact) {
    return entry.logNames[contact.log] + ":" + std::to_string(contact.entry);
}

void AddStandingProblems(FieldDayEntry& entry) {
    for (const Contact& contact : entry.contacts) {
        auto warn = [&](std::string message) {
            entry.problems.push_back({.log = contact.log,
                                      .entry = contact.entry,
                                      .severity = Severity::warning,
                                      .message = std::move(message)});
        };
        if (HasSpaceInside(contact.logged.call))
            warn("call sign \"" + contact.logged.call +
                 "\" has a space inside: left out of the score and the Cabrillo log; the ADIF "
                 "writes it as " +
                 CallKey(contact.logged.call));
        if (!contact.band)
            warn(contact.logged.band + ": Field Day allows no contacts on this band");
        if (!contact.received)
            warn("exchange \"" + contact.logged.exchange +
                 "\" is not a Field Day class (1 and up, A-F) and an ARRL/RAC section or DX");
        if (!contact.insidePeriod)
            warn("outside the Field Day period (" + MinuteText(contact.utc) +
                 " UTC; the period is " + MinuteText(entry.period.first) + " to " +
                 MinuteText(entry.period.last) + " UTC)");
        if (contact.dupeOf) {
            const Contact& first = entry.contacts[*contact.dupeOf];
            warn("dupe: " + CallKey(contact.logged.call) + " on " + contact.logged.band + " " +
                 std::string(ModeName(contact.mode)) + " already worked at " + Where(entry, first) +
                 " (" + MinuteText(first.utc) + " UTC)");
        }
    }
}

}  // namespace

std::string StationNameOf(const std::string& path) {
    const PathParts parts = SplitPath(path);
    if (UpperCase850(parts.name) == "QUORVEX.LOG") {
        const PathParts folder = SplitPath(parts.directory);
        if (!folder.name.empty() && folder.name != "." && folder.name != "..") return folder.name;
    }
    const std::size_t dot = parts.name.rfind('.');
    return dot == std::string::npos || dot == 0 ? parts.name : parts.name.substr(0, dot);
}

std::string LogSetting::Describe() const {
    std::string text = zone.Name();
    if (clockOffset.count() != 0) text += ", clock offset " + ClockOffsetText(clockOffset);
    if (gota) text += ", the GOTA station " + UpperCase850(gotaCall);
    return text;
}

std::vector<LogSetting> LogSettingsFor(const std::vector<StationLog>& logs,
                                       const Station* station) {
    const LocalZone entryZone = station && station->timeZone ? LocalZone::Named(*station->timeZone)
                                                             : LocalZone::OfThisMachine();
    std::vector<LogSetting> settings;
    for (const StationLog& log : logs) {
        LogSetting setting{.zone = entryZone};
        if (station) {
            auto found = station->stations.find(log.station);
            if (found != station->stations.end()) {
                const StationSettings& own = found->second;
                if (own.timeZone) setting.zone = LocalZone::Named(*own.timeZone);
                setting.clockOffset = own.clockOffset;
                setting.gota = own.gota;
                setting.gotaCall = own.call;
            }
        }
        settings.push_back(std::move(setting));
    }
    return settings;
}

FieldDayEntry EntryOf(const std::vector<StationLog>& logs, const Station* station) {
    FieldDayEntry entry =
        MergeLogs(logs, LogSettingsFor(logs, station), station ? station->period : std::nullopt);
    if (station) CheckStationAgainstRules(*station, *entry.rules);
    return entry;
}

FieldDayEntry MergeLogs(const std::vector<StationLog>& logs, const LocalZone& zone,
                        const std::optional<Period>& period) {
    return MergeLogs(logs, std::vector<LogSetting>(logs.size(), LogSetting{.zone = zone}), period);
}

std::string CallKey(std::string_view call) {
    std::string key = UpperCase850(call);
    std::erase(key, ' ');
    return key;
}

FieldDayEntry MergeLogs(const std::vector<StationLog>& logs,
                        const std::vector<LogSetting>& settings,
                        const std::optional<Period>& period) {
    FieldDayEntry entry;
    entry.settings = settings;
    for (std::size_t log = 0; log < logs.size(); ++log) {
        entry.logNames.push_back(logs[log].name);
        entry.stationNames.push_back(logs[log].station.empty() ? StationNameOf(logs[log].name)
                                                               : logs[log].station);
        const LogSetting& setting = settings[log];
        entry.entryCount += logs[log].entries.size();
        for (std::size_t i = 0; i < logs[log].entries.size(); ++i) {
            auto parsed = ParseContactLine(logs[log].entries[i]);
            if (auto* error = std::get_if<LineError>(&parsed)) {
                entry.problems.push_back({.log = log,
                                          .entry = i + 1,
                                          .severity = Severity::error,
                                          .message = std::move(error->message)});
                continue;
            }
            Contact contact{
                .logged = std::move(std::get<LoggedContact>(parsed)), .log = log, .entry = i + 1};
            const auto mode = ModeOfLogMode(contact.logged.logMode);
            if (!mode) {
                entry.problems.push_back({.log = log,
                                          .entry = i + 1,
                                          .severity = Severity::error,
                                          .message = "mode \"" + contact.logged.logMode +
                                                     "\" is none of the Field Day modes"});
                continue;
            }
            contact.mode = *mode;
            contact.gota = setting.gota;
            contact.utc = setting.zone.ToUtc(contact.logged.local - setting.clockOffset);
            contact.received = ParseExchange(contact.logged.exchange);
            entry.contacts.push_back(std::move(contact));
        }
    }
    std::stable_sort(entry.contacts.begin(), entry.contacts.end(), Earlier);

    const int year = period ? YearOf(date::local_seconds{period->first.time_since_epoch()})
                            : LogsYear(entry.contacts, CurrentRules().year);
    entry.rules = &RulesFor(year);
    const FieldDayRules& rules = *entry.rules;
    entry.period = period ? *period : DefaultPeriod(rules, year);
    for (Contact& contact : entry.contacts) contact.band = FindBand(rules, contact.logged.band);

    std::unordered_map<std::string, std::size_t> worked;
    for (std::size_t i = 0; i < entry.contacts.size(); ++i) {
        Contact& contact = entry.contacts[i];
        contact.insidePeriod = entry.period.Contains(contact.utc);
        if (!contact.band || !contact.insidePeriod || !contact.received ||
            HasSpaceInside(contact.logged.call)) {
            contact.standing = Standing::invalid;
            continue;
        }
        std::string key = CallKey(contact.logged.call);
        key += '\n';
        key += contact.logged.band;
        key += '\n';
        key += static_cast<char>('0' + static_cast<int>(contact.mode));
        if (contact.gota) key += 'G';
        auto [at, first] = worked.try_emplace(std::move(key), i);
        if (!first) {
            contact.standing = Standing::dupe;
            contact.dupeOf = at->second;
        }
    }

    AddStandingProblems(entry);
    std::stable_sort(entry.problems.begin(), entry.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return std::tie(a.log, a.entry) < std::tie(b.log, b.entry);
                     });
    return entry;
}

}  // namespace qx::fd
