// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/entry.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <variant>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "fieldday/fresh_memory.h"
#include "fieldday/operators.h"
#include "fieldday/parallel_parts.h"
#include "fieldday/parallel_sort.h"
#include "fieldday/transmitter_check.h"
#include "platform/files/file_io.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

// The fewest entries a thread reads: below that, starting it costs more.
constexpr std::size_t kEntriesPerPart = 4096;
// The contacts put in time order at a time, while the room they come from
// goes back.
constexpr std::size_t kContactsAStretch = std::size_t{1} << 16;

int YearOf(date::local_seconds local) {
    return static_cast<int>(date::year_month_day{date::floor<date::days>(local)}.year());
}

// The year most contacts were logged in (the earlier one on a tie), so that
// one laptop whose clock lost its date does not move the period of all.
int LogsYear(const UnwrittenVector<Contact>& contacts, int none) {
    // The contacts are in time order: a year is looked up once a day.
    std::map<int, std::size_t> counts;
    date::sys_days day{};
    std::size_t* count = nullptr;
    for (const Contact& contact : contacts) {
        if (!count || date::floor<date::days>(contact.utc) != day) {
            day = date::floor<date::days>(contact.utc);
            count = &counts[YearOf(date::local_seconds{contact.utc.time_since_epoch()})];
        }
        ++*count;
    }
    int year = none;
    std::size_t most = 0;
    for (const auto& [candidate, count] : counts)
        if (count > most) std::tie(year, most) = std::tie(candidate, count);
    return year;
}

bool HasSpaceInside(std::string_view call) {
    return call.find(' ') != std::string::npos;  // the reader trimmed the spaces around it
}

// Whether the logged `call` is `upper` in any letter case.
bool IsCall(std::string_view call, std::string_view upper) {
    if (upper.empty() || call.size() != upper.size()) return false;
    for (std::size_t i = 0; i < call.size(); ++i)
        if (UpperCase850(static_cast<std::uint8_t>(call[i])) != static_cast<std::uint8_t>(upper[i]))
            return false;
    return true;
}

// Why a contact with one of the entry's own calls does not count, or "".
std::string OwnCallWorked(const FieldDayEntry& entry, const Contact& contact) {
    const std::string_view call = contact.logged.Call();
    const LogSetting& setting = entry.settings[contact.log];
    const std::string& ownCall = setting.gota ? setting.gotaCall : entry.own.call;
    if (IsCall(call, UpperCase850(ownCall)))
        return "a station may not work itself (" + UpperCase850(ownCall) + ")";
    if (setting.gota && IsCall(call, entry.own.call))
        return "the GOTA station may not work its parent station " + entry.own.call;
    for (const LogSetting& other : entry.settings)
        if (other.gota && IsCall(call, UpperCase850(other.gotaCall)))
            return setting.gota ? "the GOTA station may not work another GOTA station (" +
                                      UpperCase850(other.gotaCall) + ")"
                                : "the parent station may not work its GOTA station " +
                                      UpperCase850(other.gotaCall);
    return "";
}

bool PastWorkEnd(const FieldDayEntry& entry, const Contact& contact) {
    return entry.workEnd && contact.utc >= *entry.workEnd;
}

// The contacts' places in time order and then their dupe keys take turns in
// the same array of sort keys, so that the dupe rule needs no fresh memory.

// What makes two contacts the same for the dupe rule, and the contact's
// index (its place in time order), packed into 16 bytes that sort as the
// upper-case call (at most the logger's 11 bytes), one byte for the band,
// mode and station kind, then the index would: `high` holds the call's bytes
// 0-7, `low` its bytes 8-10, the band/mode/kind byte and the index.
using DupeKey = SortKey;

bool SameForTheDupeRule(const DupeKey& a, const DupeKey& b) {
    return a.high == b.high && a.low >> 32 == b.low >> 32;
}
std::uint32_t IndexOf(const DupeKey& key) { return static_cast<std::uint32_t>(key.low); }

DupeKey DupeKeyOf(const Contact& contact, std::uint32_t index) {
    static_assert(kCallSignWidth == 11);
    const std::string_view call = contact.logged.Call();
    std::uint8_t bytes[12] = {};
    for (std::size_t i = 0; i < std::min(call.size(), kCallSignWidth); ++i)
        bytes[i] = UpperCase850(static_cast<std::uint8_t>(call[i]));
    // Three modes and two station kinds: six values for each band.
    bytes[11] = static_cast<std::uint8_t>(contact.band * 6 + static_cast<int>(contact.mode) * 2 +
                                          (contact.gota ? 1 : 0));
    DupeKey key{};
    for (int i = 0; i < 8; ++i) key.high = key.high << 8 | bytes[i];
    for (int i = 8; i < 12; ++i) key.low = key.low << 8 | bytes[i];
    key.low = key.low << 32 | index;
    return key;
}

// Contacts [0, total) cut into about one part per core, none too small to
// be worth a thread.
struct ContactParts {
    explicit ContactParts(std::size_t total)
        : total(total),
          size(std::max<std::size_t>(kEntriesPerPart, total / Cores() + 1)),
          count((total + size - 1) / size) {}
    std::size_t Begin(std::size_t part) const { return part * size; }
    std::size_t End(std::size_t part) const { return std::min(total, (part + 1) * size); }

    std::size_t total;
    std::size_t size;
    std::size_t count;
};

// Where a contact was made (its part of the logs and its place among that
// part's contacts), ordered by its UTC time, then as read: `high` is the time
// with its sign bit turned, so that the words sort as the signed seconds do.
using Place = SortKey;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

Place PlaceOf(date::sys_seconds utc, std::size_t part, std::size_t index) {
    return {.high = static_cast<std::uint64_t>(utc.time_since_epoch().count()) ^ kSignBit,
            .low = static_cast<std::uint64_t>(part) << 32 | static_cast<std::uint32_t>(index)};
}
std::uint32_t PartOf(const Place& place) { return static_cast<std::uint32_t>(place.low >> 32); }
std::uint32_t ContactInPartOf(const Place& place) { return static_cast<std::uint32_t>(place.low); }

// Entries [begin, end) of a log.
struct LogPart {
    std::size_t log;
    std::size_t begin;
    std::size_t end;
};

// The logged contact of an entry, or why it is none.
std::variant<LoggedContact, std::string> LoggedOf(std::string_view entry) {
    auto line = ParseContactLine(entry);
    if (auto* error = std::get_if<LineError>(&line)) return std::move(error->message);
    const LoggedContact& logged = std::get<LoggedContact>(line);
    if (!ModeOfLogMode(logged.LogMode()))
        return "mode \"" + std::string(logged.LogMode()) + "\" is none of the Field Day modes";
    return logged;
}

// The contacts of entries [begin, end) of `log`, part `partIndex` of the
// logs, made in their order in `room` from slot `base` on, and their places
// in `places` from the first on; what is no contact goes into `problems`.
// How many contacts it made.
std::size_t ReadLogPart(const StationLog& log, const LogPart& part, std::size_t partIndex,
                        const LogSetting& setting, ReleasableRoom<Contact>& room, std::size_t base,
                        Place* places, std::vector<Problem>& problems) {
    std::size_t made = 0;
    LocalToUtc toUtc(setting.zone);
    for (std::size_t i = part.begin; i < part.end; ++i) {
        auto read = LoggedOf(log.entries[i]);
        if (auto* message = std::get_if<std::string>(&read)) {
            problems.push_back({.log = part.log,
                                .entry = i + 1,
                                .severity = Severity::error,
                                .message = std::move(*message)});
            continue;
        }
        const LoggedContact& logged = std::get<LoggedContact>(read);
        const date::sys_seconds utc = toUtc(logged.Local() - setting.clockOffset);
        room.Make(base + made, {.logged = logged,
                                .mode = *ModeOfLogMode(logged.LogMode()),
                                .gota = setting.gota,
                                .utc = utc,
                                .log = static_cast<std::uint32_t>(part.log),
                                .entry = static_cast<std::uint32_t>(i + 1),
                                .received = ParseExchange(logged.ExchangeText())});
        places[made] = PlaceOf(utc, partIndex, made);
        ++made;
    }
    return made;
}

std::string Where(const FieldDayEntry& entry, const Contact& contact) {
    return entry.logNames[contact.log] + ":" + std::to_string(contact.entry);
}

// The warnings of contacts [begin, end) that do not count, or count less.
void AddStandingProblems(const FieldDayEntry& entry, std::size_t begin, std::size_t end,
                         std::vector<Problem>& problems) {
    for (std::size_t i = begin; i < end; ++i) {
        const Contact& contact = entry.contacts[i];
        auto warn = [&](std::string message) {
            problems.push_back({.log = contact.log,
                                .entry = contact.entry,
                                .severity = Severity::warning,
                                .message = std::move(message)});
        };
        if (HasSpaceInside(contact.logged.Call()))
            warn("call sign \"" + std::string(contact.logged.Call()) +
                 "\" has a space inside: left out of the score, the Cabrillo log and the ADIF "
                 "file");
        // Each reason a contact does not count says that it is left out.
        static const std::string leftOut = "; left out of the score and the Cabrillo log";
        if (contact.band == Contact::kNoBand)
            warn(std::string(contact.logged.Band()) +
                 ": Field Day allows no contacts on this band" + leftOut);
        if (!contact.received)
            warn("exchange \"" + std::string(contact.logged.ExchangeText()) +
                 "\" is not a Field Day class (1 and up, A-F) and an ARRL/RAC section or DX" +
                 leftOut);
        if (!contact.insidePeriod)
            warn("outside the Field Day period (" + MinuteText(contact.utc) +
                 " UTC; the period is " + MinuteText(entry.period.first) + " to " +
                 MinuteText(entry.period.last) + " UTC)" + leftOut);
        else if (PastWorkEnd(entry, contact))
            warn("after the " + std::to_string(entry.rules->setupEarlyHours) +
                 " consecutive hours a group set up before the period may work (rule " +
                 std::string(entry.rules->setupEarlyRule) + "; its first contact was at " +
                 MinuteText(*entry.firstOnAir) + " UTC, its hours ended " +
                 MinuteText(*entry.workEnd - std::chrono::minutes{1}) + " UTC)" + leftOut);
        if (contact.standing == Standing::invalid)
            if (const std::string own = OwnCallWorked(entry, contact); !own.empty())
                warn(own + leftOut);
        if (contact.standing == Standing::dupe) {
            const Contact& first = entry.contacts[contact.dupeOf];
            warn("dupe: " + CallKey(contact.logged.Call()) + " on " +
                 std::string(contact.logged.Band()) + " " + std::string(ModeName(contact.mode)) +
                 " already worked at " + Where(entry, first) + " (" + MinuteText(first.utc) +
                 " UTC)");
        }
    }
}

}  // namespace

std::string StationNameOf(const std::string& path) {
    const PathParts parts = SplitPath(path);
    if (UpperCase850(parts.name) == "QUORVEX.LOG") {
        const PathParts folder = SplitPath(parts.directory);
        if (!folder.name.empty() && folder.name != "." && folder.name != "..") return folder.name;
        // The log of the current directory: the station is this folder.
        if (parts.directory.empty() || parts.directory == ".") {
            std::string here(4096, '\0');
            if (::getcwd(here.data(), here.size())) {
                here.resize(std::strlen(here.c_str()));
                const std::string name = SplitPath(here).name;
                if (!name.empty()) return name;
            }
        }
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

void CheckEntryCount(std::size_t entries) {
    if (entries > kMostEntries)
        throw std::length_error("the logs hold " + std::to_string(entries) +
                                " entries, more than the " + std::to_string(kMostEntries) +
                                " one entry is made of");
}

int FieldDayYear(const FieldDayEntry& entry) {
    return static_cast<int>(
        date::year_month_day{date::floor<date::days>(entry.period.first)}.year());
}

FieldDayEntry EntryOf(std::vector<StationLog> logs, const Station* station) {
    const OwnStation own = station ? OwnStation{.call = UpperCase850(station->call),
                                                .setupBeforeStart = station->setupBeforeStart}
                                   : OwnStation{};
    std::vector<LogSetting> settings = LogSettingsFor(logs, station);
    FieldDayEntry entry =
        MergeLogs(std::move(logs), settings, station ? station->period : std::nullopt, own);
    for (std::string& warning : OperatorWarnings(entry, station, TallyOperators(entry)))
        entry.warnings.push_back(std::move(warning));
    if (!station) return entry;
    CheckStationAgainstRules(*station, *entry.rules);
    for (const auto& [name, settings] : station->stations) {
        if (std::find(entry.stationNames.begin(), entry.stationNames.end(), name) !=
            entry.stationNames.end())
            continue;
        std::string read;
        for (const std::string& log : entry.stationNames) read += (read.empty() ? "" : ", ") + log;
        entry.warnings.push_back(station->file + ": warning: [stations." + name +
                                 "] is none of the stations read (" + read +
                                 "); its settings are not used");
    }
    for (std::string& warning : TransmitterWarnings(entry, TransmittersOf(*station),
                                                    station->fieldDayClass, station->file))
        entry.warnings.push_back(std::move(warning));
    return entry;
}

std::vector<std::string> GotaCalls(const FieldDayEntry& entry) {
    std::vector<std::string> calls;
    for (const LogSetting& setting : entry.settings) {
        const std::string call = UpperCase850(setting.gotaCall);
        if (setting.gota && std::find(calls.begin(), calls.end(), call) == calls.end())
            calls.push_back(call);
    }
    return calls;
}

FieldDayEntry MergeLogs(std::vector<StationLog> logs, const LocalZone& zone,
                        const std::optional<Period>& period) {
    const std::vector<LogSetting> settings(logs.size(), LogSetting{.zone = zone});
    return MergeLogs(std::move(logs), settings, period);
}

std::vector<std::string> SentCalls(const FieldDayEntry& entry, const Station& station) {
    std::vector<std::string> calls;
    for (const LogSetting& setting : entry.settings)
        calls.push_back(UpperCase850(setting.gota ? setting.gotaCall : station.call));
    return calls;
}

std::vector<std::string> EntryCalls(const FieldDayEntry& entry, const Station& station) {
    std::vector<std::string> calls{UpperCase850(station.call)};
    for (const std::string& call : SentCalls(entry, station))
        if (std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
    return calls;
}

FieldDayEntry MergeLogs(std::vector<StationLog> logs, const std::vector<LogSetting>& settings,
                        const std::optional<Period>& period, const OwnStation& own) {
    FieldDayEntry entry;
    entry.settings = settings;
    entry.own = own;
    for (StationLog& log : logs) {
        entry.logNames.push_back(log.name);
        entry.stationNames.push_back(log.station.empty() ? StationNameOf(log.name) : log.station);
        entry.entryCount += log.entries.size();
        entry.operators.push_back(std::move(log.operators));
    }
    CheckEntryCount(entry.entryCount);
    // The logs are cut into small parts of consecutive entries, which the
    // threads take in turn, so that the logs are read nearly one after the
    // other: each log's text goes back once the last of its parts is read,
    // while its contacts, a few bytes each, are made in the room.
    std::vector<LogPart> parts;
    std::vector<std::atomic<std::size_t>> partsLeft(logs.size());
    for (std::size_t log = 0; log < logs.size(); ++log) {
        for (std::size_t begin = 0; begin < logs[log].entries.size(); begin += kEntriesPerPart)
            parts.push_back({.log = log,
                             .begin = begin,
                             .end = std::min(begin + kEntriesPerPart, logs[log].entries.size())});
        partsLeft[log] = (logs[log].entries.size() + kEntriesPerPart - 1) / kEntriesPerPart;
    }
    std::vector<std::size_t> bases(parts.size() + 1, 0);
    for (std::size_t p = 0; p < parts.size(); ++p)
        bases[p + 1] = bases[p] + (parts[p].end - parts[p].begin);
    ReleasableRoom<Contact> room(entry.entryCount);  // the contacts as read
    SortKeys byTime(entry.entryCount);
    std::vector<std::size_t> made(parts.size(), 0);
    std::vector<std::vector<Problem>> problems(parts.size());
    ForEachPart(parts.size(), [&](std::size_t p) {
        const LogPart& part = parts[p];
        Place* places = byTime.data() + bases[p];
        made[p] = ReadLogPart(logs[part.log], part, p, settings[part.log], room, bases[p], places,
                              problems[p]);
        if (!std::is_sorted(places, places + made[p])) std::sort(places, places + made[p]);
        if (partsLeft[part.log].fetch_sub(1, std::memory_order_acq_rel) == 1)
            logs[part.log].entries = LogEntries();
    });
    for (std::vector<Problem>& found : problems)
        for (Problem& problem : found) entry.problems.push_back(std::move(problem));
    // In UTC time order, then by log and entry, which is the order they were
    // read in. The parts' places close up first (each run moves towards the
    // front, so in part order nothing is overwritten before it moved).
    std::vector<std::size_t> runs(parts.size() + 1, 0);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        runs[p + 1] = runs[p] + made[p];
        std::move(byTime.begin() + static_cast<std::ptrdiff_t>(bases[p]),
                  byTime.begin() + static_cast<std::ptrdiff_t>(bases[p] + made[p]),
                  byTime.begin() + static_cast<std::ptrdiff_t>(runs[p]));
    }
    const std::size_t total = runs.back();
    byTime.resize(total);
    {
        SortKeys scratch;
        MergeSortedRuns(byTime, runs, scratch);
    }
    // The contacts go to their places in time order a stretch at a time,
    // which the threads write (the array holds nothing before); a part's room
    // goes back once the last of its contacts has gone (the logs' parts go at
    // about the same pace, so little of the room is held beside the contacts).
    std::vector<std::size_t> lastUse(parts.size(), 0);
    for (std::size_t i = 0; i < total; ++i) lastUse[PartOf(byTime[i])] = i;
    std::vector<std::size_t> byLastUse(parts.size());
    std::iota(byLastUse.begin(), byLastUse.end(), std::size_t{0});
    std::sort(byLastUse.begin(), byLastUse.end(),
              [&](std::size_t a, std::size_t b) { return lastUse[a] < lastUse[b]; });
    entry.contacts.resize(total);
    std::size_t given = 0;
    for (std::size_t begin = 0; begin < total; begin += kContactsAStretch) {
        const std::size_t end = std::min(total, begin + kContactsAStretch);
        const ContactParts stretch(end - begin);
        ForEachPart(stretch.count, [&](std::size_t part) {
            for (std::size_t i = begin + stretch.Begin(part); i < begin + stretch.End(part); ++i) {
                const Place& place = byTime[i];
                entry.contacts[i] = room[bases[PartOf(place)] + ContactInPartOf(place)];
            }
        });
        for (; given < byLastUse.size() && lastUse[byLastUse[given]] < end; ++given)
            room.GiveBack(bases[byLastUse[given]], bases[byLastUse[given] + 1]);
    }

    const int year = period ? YearOf(date::local_seconds{period->first.time_since_epoch()})
                            : LogsYear(entry.contacts, CurrentRules().year);
    entry.rules = &RulesFor(year);
    const FieldDayRules& rules = *entry.rules;
    entry.period = period ? *period : DefaultPeriod(rules, year);
    if (own.setupBeforeStart) {
        // The contacts are in time order: the first at or after the period's
        // start is the first on the air.
        const auto first = std::lower_bound(
            entry.contacts.begin(), entry.contacts.end(), entry.period.first,
            [](const Contact& contact, date::sys_seconds time) { return contact.utc < time; });
        if (first != entry.contacts.end() && entry.period.Contains(first->utc)) {
            entry.firstOnAir = first->utc;
            entry.workEnd = first->utc + std::chrono::hours{rules.setupEarlyHours};
        }
    }
    // The entry's own calls, upper case: no contact with one counts.
    std::vector<std::string> ownCalls;
    if (!own.call.empty()) ownCalls.push_back(own.call);
    for (const LogSetting& setting : settings)
        if (setting.gota) ownCalls.push_back(UpperCase850(setting.gotaCall));
    auto isOwnCall = [&](std::string_view call) {
        return std::any_of(ownCalls.begin(), ownCalls.end(),
                           [&](const std::string& ownCall) { return IsCall(call, ownCall); });
    };
    // Each of the log's 44 band/modes is looked up once.
    std::vector<std::uint8_t> bandOf;
    for (const std::string& bandMode : BandModeTable()) {
        const FieldDayBand* band = FindBand(rules, bandMode.substr(0, bandMode.find(' ')));
        bandOf.push_back(band ? static_cast<std::uint8_t>(band - rules.bands.data())
                              : Contact::kNoBand);
    }

    // The dupe rule on compact keys: the contacts that count, sorted by call,
    // band, mode and station kind, then by time (their index); in each run the
    // first counts and the others are its dupes. A contact that does not
    // count gets a key past every other, and its key is dropped once sorted.
    constexpr DupeKey kNoKey{.high = ~std::uint64_t{0}, .low = ~std::uint64_t{0}};
    SortKeys& keys = byTime;  // the places are used up
    SortKeys keysScratch;
    const ContactParts contactParts(entry.contacts.size());
    ForEachPart(contactParts.count, [&](std::size_t part) {
        for (std::size_t i = contactParts.Begin(part); i < contactParts.End(part); ++i) {
            Contact& contact = entry.contacts[i];
            contact.band = bandOf[contact.logged.BandModeIndex()];
            contact.insidePeriod = entry.period.Contains(contact.utc);
            if (contact.band == Contact::kNoBand || !contact.insidePeriod || !contact.received ||
                HasSpaceInside(contact.logged.Call()) || PastWorkEnd(entry, contact) ||
                isOwnCall(contact.logged.Call())) {
                contact.standing = Standing::invalid;
                keys[i] = kNoKey;
                continue;
            }
            keys[i] = DupeKeyOf(contact, static_cast<std::uint32_t>(i));
        }
    });
    ParallelSort(keys, keysScratch);
    keys.erase(std::lower_bound(keys.begin(), keys.end(), kNoKey), keys.end());
    std::uint32_t first = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k == 0 || !SameForTheDupeRule(keys[k], keys[k - 1])) {
            first = IndexOf(keys[k]);
            continue;
        }
        entry.contacts[IndexOf(keys[k])].standing = Standing::dupe;
        entry.contacts[IndexOf(keys[k])].dupeOf = first;
    }
    SortKeys().swap(keys);
    SortKeys().swap(keysScratch);

    std::vector<std::vector<Problem>> warnings(contactParts.count);
    ForEachPart(contactParts.count, [&](std::size_t part) {
        AddStandingProblems(entry, contactParts.Begin(part), contactParts.End(part),
                            warnings[part]);
    });
    for (std::vector<Problem>& found : warnings)
        for (Problem& problem : found) entry.problems.push_back(std::move(problem));
    std::stable_sort(entry.problems.begin(), entry.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return std::tie(a.log, a.entry) < std::tie(b.log, b.entry);
                     });
    return entry;
}

}  // namespace qx::fd
