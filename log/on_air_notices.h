// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The club's band map on the notice line: where this station is on the air
// (the band/mode box `Text4`, its operator, its last contact) goes into its
// mark, and the line says when another station of the club on the air holds
// the same band/mode, or when more stations are on the air than the class
// allows transmitters (see band_presence.h). A key only changes what is kept
// in memory and what the line says from the marks already read; the mark is
// written by the club session's timer, at most once a second.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "log/club/band_presence.h"
#include "log/club/club_clock.h"
#include "log/club/station_keeper.h"
#include "log/contact_store.h"
#include "log/main_form.h"
#include "log/notice_line.h"

namespace qx {

// What station.toml says that the band map needs.
struct ClubClass {
    std::string fieldDayClass;   // "3A"; empty: none given
    int transmitters = 0;        // 3 of "3A"
    std::set<std::string> gota;  // the GOTA stations' folder names
};

class OnAirNotices : private ListWatcher {
public:
    // `keeper` may be nullptr (no club folder): nothing is said then.
    // `currentOperator` gives the operator's call, empty when none is known.
    OnAirNotices(MainForm& form, ContactStore& contacts, NoticeLine& line, StationKeeper* keeper,
                 std::string station, std::function<std::string()> currentOperator,
                 std::function<std::int64_t()> clock = WallClockSeconds);
    ~OnAirNotices();
    OnAirNotices(const OnAirNotices&) = delete;
    OnAirNotices& operator=(const OnAirNotices&) = delete;

    // Adds Text4_Change to the band/mode box's listeners.
    void Bind();
    void Text4_Change();

    // The other stations' marks as the club last read them, and the class.
    void SetClub(std::vector<StationClock> others, ClubClass club);
    // Called about every second: marks age without arriving anew.
    void Show();

private:
    void ItemInserted(int index) override;
    void ItemRemoved(int) override {}
    void ItemsReplaced() override {}
    void Tell();

    TextBox& Text4;
    ContactStore& contacts_;
    NoticeLine& line_;
    StationKeeper* keeper_;
    std::string station_;
    std::function<std::string()> operator_;
    std::function<std::int64_t()> clock_;
    StationKeeper::OnAir onAir_;
    std::int64_t bandModeSince_ = 0;
    std::vector<StationClock> others_;
    ClubClass club_;
    std::vector<Listening> bound_;
};

}  // namespace qx
