// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club log of the golden tests: three station logs of one 3A entry,
// logged on laptops whose clocks keep US Eastern summer time, and the club's
// station file. Files are read from the source tree.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fieldday/entry.h"
#include "fieldday/station.h"
#include "log/log_reader.h"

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
    return StationLog{.name = std::move(name), .entries = ReadLogEntries(bytes)};
}

inline std::vector<StationLog> ClubLogs() {
    std::vector<StationLog> logs;
    for (const char* name : {"club-a.log", "club-b.log", "club-c.log"})
        logs.push_back(LogFromText(name, ReadTestFile(std::string("fixtures/") + name)));
    return logs;
}

inline Station ClubStation() {
    return ParseStation(ReadTestFile("fixtures/station.toml"), "station.toml");
}

inline FieldDayEntry ClubEntry() {
    const Station station = ClubStation();
    return MergeLogs(ClubLogs(), LocalZone::Named(*station.timeZone), station.period);
}

}  // namespace qx::fd::testing
