// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/entry.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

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
    for (const Contact& contact : contacts) ++counts[YearOf(contact.logged.local)];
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
                 "\" has a space inside; the Cabrillo and ADIF write it as " +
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

std::string CallKey(std::string_view call) {
    std::string key = UpperCase850(call);
    std::erase(key, ' ');
    return key;
}

FieldDayEntry MergeLogs(const std::vector<StationLog>& logs, const LocalZone& zone,
                        const std::optional<Period>& period, const FieldDayRules& rules) {
    FieldDayEntry entry;
    for (std::size_t log = 0; log < logs.size(); ++log) {
        entry.logNames.push_back(logs[log].name);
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
            contact.mode = ModeOfLogMode(contact.logged.logMode);
            contact.utc = zone.ToUtc(contact.logged.local);
            contact.received = ParseExchange(contact.logged.exchange);
            contact.band = FindBand(rules, contact.logged.band);
            entry.contacts.push_back(std::move(contact));
        }
    }
    std::stable_sort(entry.contacts.begin(), entry.contacts.end(), Earlier);

    entry.period = period ? *period : DefaultPeriod(rules, LogsYear(entry.contacts, rules.year));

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
