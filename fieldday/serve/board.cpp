// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/board.h"

#include <algorithm>
#include <map>

#include "fieldday/operators.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

std::string JsonTime(date::sys_seconds utc) { return "\"" + date::format("%FT%TZ", utc) + "\""; }

std::string Counts(const ModeCounts& counts) {
    return "\"cw\": " + std::to_string(counts.cw) +
           ", \"digital\": " + std::to_string(counts.digital) +
           ", \"phone\": " + std::to_string(counts.phone);
}

template <typename T, typename Write>
std::string List(const std::vector<T>& items, Write write) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i) json += (i ? ", " : "") + write(items[i], i);
    return json + "]";
}

// A station is named by its folder, whose name is the file system's bytes.
std::string JsonStationName(std::string_view name) { return JsonUtf8String(FileNameToUtf8(name)); }

bool Scored(const Contact& contact) { return contact.standing != Standing::invalid; }

struct StationTally {
    int contacts = 0;
    std::optional<date::sys_seconds> last;
};

std::string StationPart(const Station* station) {
    if (!station) return "null";
    return "{\"call\": " + JsonString(station->call) +
           ", \"class\": " + JsonString(station->fieldDayClass) +
           ", \"section\": " + JsonString(station->section) +
           ", \"club\": " + JsonString(station->club) + "}";
}

std::string BandsPart(const Score& score) {
    return List(score.bands, [](const BandCounts& band, std::size_t) {
        return "{\"band\": " + JsonString(band.band->logName) + ", " + Counts(band.counts) + "}";
    });
}

// Contacts that count, per hour of the period and station.
std::string HoursPart(const BoardInput& input) {
    const Period& period = input.entry->period;
    const auto end = period.last + std::chrono::minutes(1);
    const auto hours = static_cast<std::size_t>(
        (std::chrono::duration_cast<std::chrono::seconds>(end - period.first).count() + 3599) /
        3600);
    std::vector<std::vector<int>> counts(hours,
                                         std::vector<int>(input.entry->stationNames.size(), 0));
    for (const Contact& contact : input.entry->contacts) {
        if (contact.standing != Standing::counts || contact.log >= input.entry->stationNames.size())
            continue;
        const auto hour = static_cast<std::size_t>(
            std::chrono::duration_cast<std::chrono::hours>(contact.utc - period.first).count());
        if (hour < hours) ++counts[hour][contact.log];
    }
    return "{\"start\": " + JsonTime(period.first) + ", \"counts\": " +
           List(counts,
                [](const std::vector<int>& hour, std::size_t) {
                    return List(hour, [](int n, std::size_t) { return std::to_string(n); });
                }) +
           "}";
}

bool IsGota(const FieldDayEntry& entry, std::size_t log) {
    return log < entry.settings.size() && entry.settings[log].gota;
}

std::string StationsPart(const BoardInput& input) {
    std::vector<StationTally> tallies(input.entry->stationNames.size());
    for (const Contact& contact : input.entry->contacts) {
        if (!Scored(contact) || contact.log >= tallies.size()) continue;
        StationTally& tally = tallies[contact.log];
        if (contact.standing == Standing::counts) ++tally.contacts;
        if (!tally.last || *tally.last < contact.utc) tally.last = contact.utc;
    }
    return List(tallies, [&](const StationTally& tally, std::size_t i) {
        return "{\"name\": " + JsonStationName(input.entry->stationNames[i]) +
               ", \"contacts\": " + std::to_string(tally.contacts) +
               ", \"last\": " + (tally.last ? JsonTime(*tally.last) : "null") +
               ", \"gota\": " + (IsGota(*input.entry, i) ? "true" : "false") + "}";
    });
}

std::string SectionsPart(const FieldDayEntry& entry) {
    std::vector<std::string_view> worked;
    int dx = 0;
    for (const Contact& contact : entry.contacts) {
        if (contact.standing != Standing::counts || !contact.received) continue;
        if (contact.received->Section() == kDxSection)
            ++dx;
        else
            worked.push_back(contact.received->Section());
    }
    std::sort(worked.begin(), worked.end());
    const auto isWorked = [&](std::string_view section) {
        return std::binary_search(worked.begin(), worked.end(), section);
    };
    return "\"sections\": " +
           List(Sections(),
                [&](std::string_view section, std::size_t) {
                    return "{\"name\": " + JsonString(section) +
                           ", \"worked\": " + (isWorked(section) ? "true" : "false") + "}";
                }) +
           ", \"dx_contacts\": " + std::to_string(dx);
}

// The latest contacts in UTC order, newest first; dupes included and marked.
std::string LastPart(const BoardInput& input) {
    std::vector<const Contact*> last;
    const auto& contacts = input.entry->contacts;
    for (auto it = contacts.rbegin(); it != contacts.rend() && last.size() < kBoardLastContacts;
         ++it)
        if (Scored(*it)) last.push_back(&*it);
    return List(last, [&](const Contact* contact, std::size_t) {
        const LoggedContact& logged = contact->logged;
        const std::string station = contact->log < input.entry->stationNames.size()
                                        ? input.entry->stationNames[contact->log]
                                        : "";
        return "{\"time\": " + JsonTime(contact->utc) + ", \"call\": " + JsonString(logged.Call()) +
               ", \"exchange\": " + JsonString(logged.ExchangeText()) +
               ", \"band\": " + JsonString(logged.Band()) +
               ", \"mode\": " + JsonString(ModeName(contact->mode)) +
               ", \"station\": " + JsonStationName(station) +
               ", \"dupe\": " + (contact->standing == Standing::dupe ? "true" : "false") + "}";
    });
}

// The UTC time of a sign-on, by its log's clock as the log's contacts are read.
date::sys_seconds SignOnUtc(const LogSetting& setting, const SignOn& signOn) {
    return setting.zone.ToUtc(signOn.local - setting.clockOffset);
}

// Each operator's contacts that count and those of the hour before now; who
// is signed on at each station now; the first contact of each operator 18
// or younger, oldest first.
std::string OperatorsPart(const BoardInput& input) {
    const FieldDayEntry& entry = *input.entry;
    struct Youth {
        std::string call;
        const Contact* first;
    };
    std::map<std::string, int> lastHour;
    std::vector<Youth> youth;
    for (const Contact& contact : entry.contacts) {
        if (contact.standing != Standing::counts) continue;
        const SignOn* signOn = OperatorOf(entry, contact);
        if (!signOn) continue;
        if (contact.utc > input.now - std::chrono::hours{1} && contact.utc <= input.now)
            ++lastHour[signOn->call];
        if (signOn->youth && std::none_of(youth.begin(), youth.end(),
                                          [&](const Youth& y) { return y.call == signOn->call; }))
            youth.push_back({signOn->call, &contact});
    }
    const std::string byCall =
        List(input.score->operators.operators, [&](const OperatorCounts& op, std::size_t) {
            auto hour = lastHour.find(op.call);
            return "{\"call\": " + JsonString(op.call) +
                   ", \"youth\": " + (op.youth ? "true" : "false") + ", \"contacts\": " +
                   std::to_string(op.total.cw + op.total.digital + op.total.phone) +
                   ", \"last_hour\": " + std::to_string(hour == lastHour.end() ? 0 : hour->second) +
                   "}";
        });
    std::vector<std::size_t> logs;
    for (std::size_t log = 0; log < entry.operators.size(); ++log)
        if (!entry.operators[log].file.empty()) logs.push_back(log);
    const std::string onNow = List(logs, [&](std::size_t log, std::size_t) {
        const SignOn* now = nullptr;
        for (const SignOn& signOn : entry.operators[log].byTime)
            if (SignOnUtc(entry.settings[log], signOn) <= input.now) now = &signOn;
        const bool on = now && !now->call.empty();
        return "{\"station\": " + JsonStationName(entry.stationNames[log]) +
               ", \"call\": " + (on ? JsonString(now->call) : "null") +
               ", \"youth\": " + (on && now->youth ? "true" : "false") + "}";
    });
    const std::string firsts = List(youth, [&](const Youth& y, std::size_t) {
        return "{\"call\": " + JsonString(y.call) + ", \"time\": " + JsonTime(y.first->utc) +
               ", \"worked\": " + JsonString(y.first->logged.Call()) +
               ", \"band\": " + JsonString(y.first->logged.Band()) +
               ", \"mode\": " + JsonString(ModeName(y.first->mode)) + "}";
    });
    return "{\"by_call\": " + byCall + ", \"on_now\": " + onNow + ", \"youth_first\": " + firsts +
           "}";
}

}  // namespace

std::string BoardJson(const BoardInput& input) {
    std::string score = ScoreJson(*input.score);
    while (!score.empty() && score.back() == '\n') score.pop_back();
    return "{\"generated\": " + JsonTime(input.now) +
           ", \"year\": " + std::to_string(FieldDayYear(*input.entry)) +
           ", \"station\": " + StationPart(input.station) +
           ", \"period\": {\"start\": " + JsonTime(input.entry->period.first) +
           ", \"end\": " + JsonTime(input.entry->period.last + std::chrono::minutes(1)) +
           "}, \"score\": " + score + ", \"bands\": " + BandsPart(*input.score) +
           ", \"hours\": " + HoursPart(input) + ", \"stations\": " + StationsPart(input) + ", " +
           SectionsPart(*input.entry) + ", \"last\": " + LastPart(input) +
           (input.score->operators.known ? ", \"operators\": " + OperatorsPart(input) : "") + ", " +
           BandMapJson(input.bandMap) + ", \"problems\": " +
           List(input.problems,
                [](const std::string& problem, std::size_t) { return JsonString(problem); }) +
           "}";
}

}  // namespace qx::fd
