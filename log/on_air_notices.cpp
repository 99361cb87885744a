// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/on_air_notices.h"

#include <utility>

#include "core/band_modes.h"
#include "platform/text/text.h"

namespace qx {

// Keeps what this station does on the air and sets it against the other stations' marks to fill
// two notice slots. A change of Text4 or an inserted contact updates onAir_ and runs Tell, which
// passes it to the keeper and then calls Show; SetClub goes straight to Show. Without a keeper,
// Tell and Show return at once. The object watches the store from here to its destructor, so the
// store must outlive it.
OnAirNotices::OnAirNotices(MainForm& form, ContactStore& contacts, NoticeLine& line,
                           StationKeeper* keeper, std::string station,
                           std::function<std::string()> currentOperator,
                           std::function<std::int64_t()> clock)
    : Text4(form.Text4),
      contacts_(contacts),
      line_(line),
      keeper_(keeper),
      station_(std::move(station)),
      operator_(std::move(currentOperator)),
      clock_(std::move(clock)) {
    contacts_.AddListener(*this);
}

OnAirNotices::~OnAirNotices() { contacts_.RemoveListener(*this); }

void OnAirNotices::Bind() {
    bound_.push_back(Text4.Change.Listen([this] { Text4_Change(); }));
    // Takes in what the box holds already, for which no Change would come.
    Text4_Change();
}

void OnAirNotices::Text4_Change() {
    // Only a whole band/mode of the list is a place on the air; a half-typed one is none.
    std::string typed(TrimTrailingSpaces(TrimLeadingSpaces(Text4.Text())));
    if (!FindBandModeIndex(typed)) typed.clear();
    // Compared before the move below overwrites the old value. The time restarts only when the
    // band/mode differs; a half-typed one clears it, so completing the same one again starts the
    // time anew.
    if (typed != onAir_.bandMode) bandModeSince_ = clock_();
    onAir_.bandMode = std::move(typed);
    Tell();
}

// Only a line inserted singly counts as a contact made now; a store replaced whole leaves
// lastContact alone.
void OnAirNotices::ItemInserted(int /*index*/) {
    onAir_.lastContact = clock_();
    Tell();
}

void OnAirNotices::SetClub(std::vector<StationClock> others, ClubClass club) {
    others_ = std::move(others);
    club_ = std::move(club);
    Show();
}

void OnAirNotices::Tell() {
    if (!keeper_) return;
    if (operator_) onAir_.operatorCall = operator_();
    keeper_->SetOnAir(onAir_, clock_());
    Show();
}

void OnAirNotices::Show() {
    if (!keeper_) return;
    const std::int64_t now = clock_();
    StationMark mine;
    mine.laptop = keeper_->Laptop();
    mine.clock = now;
    mine.bandMode = onAir_.bandMode;
    mine.bandModeSince = bandModeSince_;
    mine.operatorCall = onAir_.operatorCall;
    mine.lastContact = onAir_.lastContact;
    // The own mark is built from memory and taken as found just now, so the notices need not wait
    // for it to be written and read back.
    const StationPresence own =
        PresenceOf(station_, FoundMark{mine, now}, club_.gota.contains(station_), now);
    std::vector<StationPresence> others;
    // The own station is left out, as `own` stands for it already.
    for (const StationClock& other : others_)
        if (other.station != station_)
            others.push_back(
                PresenceOf(other.station, other.found, club_.gota.contains(other.station), now));
    const BandMapNotices notices =
        ComposeBandMapNotices(own, others, club_.fieldDayClass, club_.transmitters, kNoticeWidth);
    // Both slots are set each time, so a notice that comes back empty clears the one shown before.
    line_.Set(NoticeSlot::onAirCount, notices.exceeded, true);
    line_.Set(NoticeSlot::bandShared, notices.shared, false);
}

}  // namespace qx
