// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club log of the golden tests: three station logs of one 3A entry and
// its GOTA station's log, logged on laptops whose clocks keep US Eastern
// summer time (one kept UTC, one ran 1 h 2 min behind; the station file says
// so), and the club's station file. Files are read from the source tree.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/log_reader.h"
#include "core/station.h"
#include "fieldday/entry.h"

namespace qx::fd::testing {

inline std::string FixturePath(const std::string& name) {
    return std::string(QUORVEX_FIELDDAY_TESTS) + "/" + name;
}

inline std::string ReadTestFile(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline StationLog LogFromText(std::string name, std::string_view bytes) {
    std::string station = StationNameOf(name);
    return StationLog{
        .name = std::move(name), .entries = ReadLogEntries(bytes), .station = std::move(station)};
}

inline std::vector<StationLog> ClubLogs() {
    std::vector<StationLog> logs;
    for (const char* name : {"club-a.log", "club-b.log", "club-c.log", "club-gota.log"})
        logs.push_back(LogFromText(name, ReadTestFile(std::string("fixtures/") + name)));
    return logs;
}

inline Station ClubStation() {
    return ParseStation(ReadTestFile("fixtures/station.toml"), "station.toml");
}

inline FieldDayEntry ClubEntry() {
    const Station station = ClubStation();
    return EntryOf(ClubLogs(), &station);
}

}  // namespace qx::fd::testing
