// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outputs of quorvex-fd, each a pure function from the entry to bytes:
// the check report, the Cabrillo 3.0 log, the ADIF 3.1 file and the dupe
// sheet. Texts are the log's code page 850 bytes; the caller converts what
// goes to a terminal.
#include <date/date.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/station.h"
#include "fieldday/entry.h"
#include "fieldday/score.h"

namespace qx::fd {

// One line for each log with the station and the clock it was read with,
// "LOG:ENTRY: error: message" or "... warning: ...", one problem a line (a
// call that sent two exchanges among them), then one summary line.
std::string CheckReport(const FieldDayEntry& entry);
bool HasErrors(const FieldDayEntry& entry);

// "quorvex-fd 1.0.0", for CREATED-BY and the ADIF header.
struct Program {
    std::string id;
    std::string version;
};

// Where a long output goes piece by piece (standard output, say), so that it
// is never held whole in memory. The pieces are a few megabytes at most.
using ByteSink = std::function<void(std::string_view bytes)>;

// The Cabrillo log and the ADIF file each hold the contacts of one call:
// `call` (upper case, one of EntryCalls), the club's when empty. LoTW signs
// each call apart, and a Cabrillo reader takes the call of the header for
// every QSO line, so the GOTA station's contacts go into files of their own.

// CONTEST: ARRL-FD, the header from the station file under the call, and one
// QSO: line per contact of that call the score reads, in UTC time order:
// those that count and the dupes, nothing the score threw out. The claimed
// score is the club's. OPERATORS names everyone the operators' files sign on
// for a contact of the call; without them, the station file's operators for
// the club's call.
// CR LF ends each line.
std::string CabrilloLog(const FieldDayEntry& entry, const Station& station, const Score& score,
                        const Program& program, std::string_view call = {});
void WriteCabrilloLog(const FieldDayEntry& entry, const Station& station, const Score& score,
                      const Program& program, const ByteSink& sink, std::string_view call = {});

// A header and one record per contact of the call that parses, dupes and
// contacts on bands without Field Day contacts included, at its corrected UTC
// time, with the call as STATION_CALLSIGN; CONTEST_ID only on contacts inside
// the period. A contact whose call has a space inside has no record: nobody
// logged the call it would carry. Texts are UTF-8, which the header says;
// lengths count bytes. CR LF ends each line.
std::string AdifLog(const FieldDayEntry& entry, const Station& station, const Program& program,
                    date::sys_seconds created, std::string_view call = {});
void WriteAdifLog(const FieldDayEntry& entry, const Station& station, const Program& program,
                  date::sys_seconds created, const ByteSink& sink, std::string_view call = {});

// The fields of the ARRL's web entry form, in its order: call, GOTA call,
// club, participants, transmitters, class, power sources, section, contacts
// by mode, QSO points, multiplier, each bonus with its proof, claimed score.
// `score` is the entry's score with `station`.
std::string EntrySummary(const FieldDayEntry& entry, const Station& station, const Score& score);
std::string EntrySummaryJson(const FieldDayEntry& entry, const Station& station,
                             const Score& score);

// The contacts that count per UTC hour of the period, one column per station
// (or per operator, "-" for nobody signed on) and the total, and a total row.
enum class RatesBy { station, operatorCall };
std::string RatesTable(const FieldDayEntry& entry, RatesBy by = RatesBy::station);

// Per band and Field Day mode the calls that count and the dupes (marked
// "*"), sorted, in columns across an 80-column page of 60 lines; pages are
// separated by a form feed.
inline constexpr int kDupeSheetPageLines = 60;
std::string DupeSheet(const FieldDayEntry& entry, const Station* station);

}  // namespace qx::fd
