// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer_station.h"

#include "core/station_file.h"

namespace qx {

MessageFields StationMessageFields(const fd::Station& file, const std::string& station) {
    MessageFields fields{.myCall = file.call,
                         .call = "",
                         .stationClass = file.fieldDayClass,
                         .section = file.section,
                         .operatorCall = ""};
    if (const auto own = file.stations.find(station);
        own != file.stations.end() && own->second.gota && !own->second.call.empty())
        fields.myCall = own->second.call;
    return fields;
}

MessageFields StationMessageFields(const std::string& folder, const std::string& station,
                                   FileOps& ops) {
    const auto file = fd::ReadClubStationFile(folder, ops);
    return file ? StationMessageFields(*file, station) : MessageFields{};
}

}  // namespace qx
