// SPDX-License-Identifier: GPL-3.0-or-later
// quorvex-fd on any bytes, read both as a station log and as a station file:
// nothing crashes or throws but the station file's own `StationError`, and
// every writer runs on what was read. A broken rule aborts, which libFuzzer
// reports with the input.
//   - every entry the log reader finds is a contact or a problem of the check;
//   - every Cabrillo QSO line has the ARRL-FD template's ten fields;
//   - the ADIF, read by its field lengths, holds one record per contact of its
//     call whose call sign has no space inside.
// The log is read as a main station's and as the GOTA station's, of a group
// set up before the period, and written for each call.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "core/log_reader.h"
#include "fieldday/writers.h"
#include "fuzz/require.h"

namespace {

using namespace qx::fd;

using qx::fuzzing::Require;

const Station& ClubStation() {
    static const Station station = ParseStation(
        "call = \"W1XYZ\"\nclass = \"3A\"\nsection = \"CT\"\npower_watts = 100\n"
        "power_source = \"generator\"\ntime_zone = \"America/New_York\"\n"
        "[[bonus]]\nname = \"100% emergency power\"\npoints = 300\n",
        "station.toml");
    return station;
}

void Write(const FieldDayEntry& entry, const Station& station, std::string_view call = {}) {
    const Score score = ScoreEntry(entry, &station);
    (void)CheckReport(entry);
    (void)ScoreText(score, &station);
    (void)ScoreJson(score);
    (void)DupeSheet(entry, &station);

    std::istringstream cabrillo(CabrilloLog(entry, station, score, {"quorvex-fd", "0"}, call));
    for (std::string line; std::getline(cabrillo, line);) {
        if (!line.starts_with("QSO:")) continue;
        std::istringstream fields(line);
        int count = 0;
        for (std::string field; fields >> field;) ++count;
        Require(count == 11, "a Cabrillo QSO line has ten fields after QSO:");
    }

    // Read by the field lengths, as an ADIF reader does: a value may hold a "<".
    const std::string adif = AdifLog(entry, station, {"quorvex-fd", "0"}, {}, call);
    std::size_t records = 0;
    for (std::size_t at = adif.find("<EOH>"); (at = adif.find('<', at + 1)) != std::string::npos;) {
        const std::size_t close = adif.find('>', at);
        Require(close != std::string::npos, "an ADIF tag ends with >");
        const std::string tag = adif.substr(at + 1, close - at - 1);
        if (tag == "EOR") {
            ++records;
            continue;
        }
        const std::size_t colon = tag.find(':');
        Require(colon != std::string::npos, "an ADIF field has a length");
        at = close + std::stoul(tag.substr(colon + 1));
        Require(at < adif.size() && adif[at + 1] == ' ', "an ADIF value is followed by a space");
    }
    const std::vector<std::string> sent = SentCalls(entry, station);
    const std::string fileCall =
        call.empty() ? EntryCalls(entry, station).front() : std::string(call);
    std::size_t written = 0;
    for (const Contact& contact : entry.contacts)
        written += sent[contact.log] == fileCall &&
                   contact.logged.Call().find(' ') == std::string_view::npos;
    Require(records == written, "one ADIF record per contact of the call with no space inside");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const StationLog log{.name = "fuzz.log", .entries = qx::ReadLogEntries(bytes)};
    const FieldDayEntry entry = MergeLogs({log}, LocalZone::Named("UTC"), std::nullopt);
    Require(
        entry.contacts.size() +
                [&] {
                    std::size_t errors = 0;
                    for (const Problem& problem : entry.problems)
                        errors += problem.severity == Severity::error;
                    return errors;
                }() ==
            log.entries.size(),
        "each entry is a contact or an error");
    Write(entry, ClubStation());

    // The same log as the GOTA station's, beside an empty main station's, of
    // a group set up early: its own calls and the 24 hours apply.
    const StationLog main{.name = "main.log", .entries = qx::ReadLogEntries("")};
    const LogSetting utc{.zone = LocalZone::Named("UTC")};
    LogSetting gota = utc;
    gota.gota = true;
    gota.gotaCall = "N1GTA";
    const FieldDayEntry gotaEntry = MergeLogs({main, log}, {utc, gota}, std::nullopt,
                                              {.call = "W1XYZ", .setupBeforeStart = true});
    Require(gotaEntry.contacts.size() == entry.contacts.size(), "the same contacts as GOTA's");
    Write(gotaEntry, ClubStation(), "N1GTA");
    Write(gotaEntry, ClubStation());

    try {
        const Station station = ParseStation(bytes, "station.toml");
        const LocalZone zone =
            station.timeZone ? LocalZone::Named(*station.timeZone) : LocalZone::Named("UTC");
        Write(MergeLogs({log}, zone, station.period), station);
    } catch (const StationError&) {
    }
    return 0;
}
