// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Field Day entry: the contacts of one or more station logs merged, each
// keeping the log it came from and its entry number there, with the problems
// the check reports. Merging, the dupe rule and the standing of each contact
// are pure functions of the logs' entries, each log's clock and the period.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/contact.h"
#include "core/operators_file.h"
#include "core/period.h"
#include "core/rules.h"
#include "core/station.h"
#include "core/time_zone.h"
#include "core/worked_contact.h"
#include "fieldday/fresh_memory.h"
#include "fieldday/log_entries.h"

namespace qx::fd {

// The operators' file beside a log (quorvex.ops in its folder), as read.
struct LogOperators {
    std::string file{};            // "a/quorvex.ops"; empty: the log's folder has none
    std::vector<SignOn> byTime{};  // sorted by time, as `SignOnAt` takes them
    std::vector<OperatorsLineError> errors{};
    std::string refused{};  // why the file there was not read
};

// One station log as read: its name for messages, the station's name (the
// folder of a quorvex.log, else the file's name without its extension), its
// entries by the logger's reading rule and its operators' file.
struct StationLog {
    std::string name{};
    LogEntries entries{};
    std::string station{};
    LogOperators operators{};
};

// The station's name of the log at `path`: "a" for "a/quorvex.log" (any
// letter case), "club-b" for "club-b.log".
std::string StationNameOf(const std::string& path);

// How one log is read: its laptop's clock and whether it is the GOTA
// station's.
struct LogSetting {
    LocalZone zone = LocalZone::Named("UTC");
    std::chrono::seconds clockOffset{0};  // the clock's error: clock - true time
    bool gota = false;
    std::string gotaCall{};

    // "America/New_York", "UTC, clock offset -1h02m".
    std::string Describe() const;
};

// Each log's setting from the station file: its [stations.NAME] table, else
// the file's time_zone, else this machine's zone.
std::vector<LogSetting> LogSettingsFor(const std::vector<StationLog>& logs, const Station* station);

// What the station file adds to which contacts count: the club's call, which
// no station of the entry may work, as no station may work the GOTA station's
// (the GOTA station's calls are in the settings), and whether the group began
// setting up before the period, so that it works only the rules' consecutive
// hours from its first contact.
struct OwnStation {
    std::string call{};  // empty: none known
    bool setupBeforeStart = false;
};

enum class Severity { error, warning };

struct Problem {
    std::size_t log = 0;
    std::size_t entry = 0;  // 1-based
    Severity severity = Severity::error;
    std::string message;
};

struct FieldDayEntry {
    const FieldDayRules* rules = &CurrentRules();  // the rules of the period's year
    std::vector<std::string> logNames;
    std::vector<std::string> stationNames;
    std::vector<LogSetting> settings;     // one for each log
    std::vector<LogOperators> operators;  // one for each log
    std::size_t entryCount = 0;
    Period period;
    OwnStation own{};
    // A group set up before the period: its first contact inside the period
    // and the end of the hours it may work from it (that second excluded).
    std::optional<date::sys_seconds> firstOnAir;
    std::optional<date::sys_seconds> workEnd;
    // Every entry that parses, in UTC time order. (Its memory is first
    // written by the threads that put the contacts in their places.)
    UnwrittenVector<Contact> contacts;
    std::vector<Problem> problems;  // by log, then entry
    // Of the station file against the logs: "station.toml: warning: ...".
    std::vector<std::string> warnings;
};

// The dupe key (`CallKey`, `CallKeyInto` of the dupe rule) is also the call
// sign as the Cabrillo and ADIF write it. A call sign with a space inside
// makes no contact that counts.

// The call each log's contacts were sent with, upper case: the station's, or
// for a GOTA log the GOTA station's.
std::vector<std::string> SentCalls(const FieldDayEntry& entry, const Station& station);
// The calls the entry's contacts were sent with, upper case: the station's,
// then each GOTA station's once.
std::vector<std::string> EntryCalls(const FieldDayEntry& entry, const Station& station);
// The GOTA stations' calls, upper case, each once, in the order of the logs.
std::vector<std::string> GotaCalls(const FieldDayEntry& entry);

// The Field Day's own year: that of its period's start (the rules may be of
// an earlier year when a year brought no change).
int FieldDayYear(const FieldDayEntry& entry);

// The most entries one entry is made of: a contact's index, its entry number
// in its log and its place in the merge are 32-bit words.
inline constexpr std::size_t kMostEntries = UINT32_MAX;
// Throws `std::length_error`, naming the count, for more entries than that.
void CheckEntryCount(std::size_t entries);

// Merges `logs`, each read with its setting. The period is `period` when
// given, otherwise the default one of the year most contacts were logged in
// (the current rules' year when there is none); the rules are those of the
// period's year.
// A contact counts when it is on a Field Day band, inside the period, its call
// sign has no space inside and its exchange is a class and a section; of the contacts that count
// with the same call, band and Field Day mode, the earliest in UTC (then by log and entry) counts
// and each later one is a dupe. The GOTA station's contacts are a dupe set of their own.
// With `own`, a contact with one of the entry's own calls does not count, nor
// one of a group set up before the period after its hours from its first
// contact inside the period.
// The contacts hold what they need of their lines: each log's text is given
// back as soon as it is read (when no copy of the log holds it), so that the
// text and the contacts made of it are not held whole at once. More than
// kMostEntries entries in all are refused as `CheckEntryCount` refuses them.
FieldDayEntry MergeLogs(std::vector<StationLog> logs, const std::vector<LogSetting>& settings,
                        const std::optional<Period>& period, const OwnStation& own = {});
// The same with one clock for every log.
FieldDayEntry MergeLogs(std::vector<StationLog> logs, const LocalZone& zone,
                        const std::optional<Period>& period);
// The entry of `logs` as the station file says to read them; `station` may
// be nullptr. Throws `StationError` when the station breaks the rules of the
// entry's year; a [stations.NAME] that names no log read is a warning.
FieldDayEntry EntryOf(std::vector<StationLog> logs, const Station* station);

}  // namespace qx::fd
