// SPDX-License-Identifier: GPL-3.0-or-later
// The club's band map: who is on the air where, from the marks as they arrived.
#include "log/club/band_presence.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Builds station marks relative to one fixed "now" and checks what the band map makes of them.
// Mark writes a mark as a laptop with its own clock would, PresenceOf sorts it into a presence,
// and ComposeBandMapNotices turns this station's presence and the others' into two texts: who
// shares the band, and whether the class is exceeded. The same instant is passed to each
// PresenceOf call, so results do not depend on when the tests run.
constexpr std::int64_t kNow = 1'800'000'000;

// A mark of a laptop whose clock runs `skew` seconds ahead of this one's,
// written `heard` seconds ago, on `bandMode` for `onBand` seconds, its last
// contact `contact` seconds ago (-1: none).
FoundMark Mark(const std::string& bandMode, std::int64_t onBand, std::int64_t contact = -1,
               std::int64_t heard = 5, std::int64_t skew = 0, const std::string& op = "") {
    StationMark mark;
    mark.laptop = "tent";
    mark.claim = 1;
    // The laptop's own time at writing, so the skew is in it and in the times derived from it.
    const std::int64_t written = kNow - heard + skew;
    mark.clock = written;
    mark.bandMode = bandMode;
    // onBand counts back from now, but heard seconds of it passed after the writing. With onBand
    // 60, heard 5 and skew 7200, the mark is written at kNow + 7195 and the band dates from kNow +
    // 7140: 55 seconds before the writing, plus 5 since.
    mark.bandModeSince = written - (onBand - heard);
    mark.operatorCall = op;
    // Left unset for -1, because 0 is a real value: a contact just now.
    if (contact >= 0) mark.lastContact = written - (contact - heard);
    // The second value is when the mark arrived by this laptop's clock, without skew. Ages inside
    // the mark are differences on one clock, so a skew cancels out.
    return {mark, kNow - heard};
}

TEST(BandPresence, EachMarkIsOnTheAirOnlyWhileCurrentAndActive) {
    struct Case {
        const char* what;
        FoundMark found;
        bool gota;
        Presence expected;
    };
    // A contact 540 seconds ago keeps a station on the air; 600 makes it idle, as do 600 seconds
    // on a band with no contact. The mark heard 180 seconds ago is old even though its contact, at
    // 190, is recent enough. The GOTA case repeats the first mark with only the flag changed, so
    // the flag alone decides.
    const std::vector<Case> cases = {
        {"fresh: on a band a minute", Mark("20m CW", 60), false, Presence::onAir},
        {"an hour on the band, a contact 9 minutes ago", Mark("20m CW", 3600, 540), false,
         Presence::onAir},
        {"10 minutes with no change and no contact", Mark("20m CW", 600), false, Presence::idle},
        {"10 minutes since the last contact", Mark("20m CW", 3600, 600), false, Presence::idle},
        {"old: not heard from for 3 minutes", Mark("20m CW", 200, 190, 180), false, Presence::old},
        {"a clock 2 hours ahead changes nothing", Mark("20m CW", 60, -1, 5, 7200), false,
         Presence::onAir},
        {"a clock an hour behind changes nothing", Mark("20m CW", 700, -1, 5, -3600), false,
         Presence::idle},
        {"a mark of an earlier version names no band", Mark("", 0), false, Presence::noBand},
        {"the GOTA station", Mark("20m CW", 60), true, Presence::gota},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresenceOf("b", c.found, c.gota, kNow).presence, c.expected) << c.what;
}

// No contact is set, so onBand alone decides whether the station is active; the default of 60
// seconds keeps it on the air.
StationPresence At(const std::string& station, const std::string& bandMode, bool gota = false,
                   const std::string& op = "", std::int64_t onBand = 60, std::int64_t heard = 5) {
    return PresenceOf(station, Mark(bandMode, onBand, -1, heard, 0, op), gota, kNow);
}

TEST(BandPresence, TheNoticesNameTheOthersOnTheBandAndTheClassExceeded) {
    const StationPresence own = At("a", "20m CW");
    struct Case {
        const char* what;
        StationPresence own;
        std::vector<StationPresence> others;
        std::string fieldDayClass;
        int transmitters;
        // An empty text means that no notice is due.
        std::string shared, exceeded;
    };
    // The count includes this station if it is on a band: own plus b, c and d makes 4. With own on
    // no band, b and c alone make 2. GOTA stations and old marks are in neither notice. A limit of
    // 0 with no class means no limit, not one that any station exceeds. The time on the band
    // appears only beside an operator: 185 seconds reads "3 min", 60 reads "60 s".
    const std::vector<Case> cases = {
        {"another on the band", own, {At("b", "20m CW")}, "3A", 3, "20m CW also at b", ""},
        {"with its operator and how long",
         own,
         {At("b", "20m CW", false, "K1ABC", 185)},
         "3A",
         3,
         "20m CW also at b, K1ABC, 3 min",
         ""},
        {"another band/mode", own, {At("b", "40m SSB")}, "3A", 3, "", ""},
        {"20m SSB is not 20m CW", own, {At("b", "20m SSB")}, "3A", 3, "", ""},
        {"an old mark is not current",
         own,
         {At("b", "20m CW", false, "", 300, 200)},
         "3A",
         3,
         "",
         ""},
        {"the GOTA station is left out", own, {At("g", "20m CW", true)}, "1A", 1, "", ""},
        {"four on the air under 3A",
         own,
         {At("b", "40m CW"), At("c", "15m SSB"), At("d", "20m CW")},
         "3A",
         3,
         "20m CW also at d",
         "4 stations on the air; 3A allows 3"},
        {"three under 3A, with the GOTA station a fourth",
         own,
         {At("b", "40m CW"), At("c", "15m SSB"), At("g", "20m CW", true)},
         "3A",
         3,
         "",
         ""},
        {"two under 1A",
         own,
         {At("b", "20m CW")},
         "1A",
         1,
         "20m CW also at b",
         "2 stations on the air; 1A allows 1"},
        {"this station on no band still counts the others",
         At("a", ""),
         {At("b", "40m CW"), At("c", "20m CW")},
         "1A",
         1,
         "",
         "2 stations on the air; 1A allows 1"},
        {"no class in station.toml",
         own,
         {At("b", "40m CW"), At("c", "20m CW")},
         "",
         0,
         "20m CW also at c",
         ""},
        {"two others on the band",
         own,
         {At("b", "20m CW"), At("c", "20m CW", false, "W1AW")},
         "3A",
         3,
         "20m CW also at b; c, W1AW, 60 s",
         ""},
    };
    for (const Case& c : cases) {
        const BandMapNotices notices =
            ComposeBandMapNotices(c.own, c.others, c.fieldDayClass, c.transmitters, 72);
        // The two notices are independent: one case can fill both, either or neither, so each is
        // checked every time.
        EXPECT_EQ(notices.shared, c.shared) << c.what;
        EXPECT_EQ(notices.exceeded, c.exceeded) << c.what;
    }
}

}  // namespace
}  // namespace qx
