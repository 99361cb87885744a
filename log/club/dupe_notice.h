// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dupe notice shown while a call is typed: a line beginning with "DUPE"
// when the call was worked on the band and Field Day mode of the current
// band/mode, a quieter line listing the band/modes it was worked on otherwise,
// nothing when it was not worked at all. Pure.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/club/dupe_index.h"

namespace qx {

struct DupeNotice {
    enum class Kind { none, dupe, otherBandModes };
    Kind kind = Kind::none;
    std::string text;  // at most the width asked for
};

// `bandMode` is the current band/mode (the text of the band/mode box). A dupe
// is a contact of the own station's dupe set (the GOTA station's are a set of
// their own); the quieter line names every station. A dupe
// names the earliest such contact, its station and its time and date:
// "DUPE W1AW 20m CW: b 14:05 06-27", with "+N" for the others. The quieter
// line: "W1AW worked 40m SSB (a), 15m CW (b, c)". At most `width` characters:
// long station names are cut on purpose (the cut mark), band/modes past the
// width and stations past two names' room are counted ("+2 more").
// Each station's times are moved by its zone shift (DupeIndex::ZoneShift)
// into this laptop's local time.
// `leftOut`: a contact looked past (the one being corrected).
DupeNotice ComposeDupeNotice(const DupeIndex& index, std::string_view callSign,
                             std::string_view bandMode, std::size_t width,
                             const std::optional<LeftOut>& leftOut = std::nullopt);

// Every contact with the call (DupeIndex::Lookup), each stamp moved into this
// laptop's local time: what the notice and the history below are made of,
// looked up once for both.
std::vector<DupeHit> LocalHits(const DupeIndex& index, std::string_view callSign,
                               const std::optional<LeftOut>& leftOut = std::nullopt);
// The notice of `localHits`, the call's LocalHits.
DupeNotice ComposeDupeNotice(const DupeIndex& index, const std::vector<DupeHit>& localHits,
                             std::string_view callSign, std::string_view bandMode,
                             std::size_t width);

// The call's history: the exchange of its newest contact (in this laptop's
// local time) at any station of the club, GOTA's too, that has one:
// "K1ABC sent 2A CT (b)", the station's name cut first to fit `width`;
// empty when no contact with the call has an exchange.
// The partial call's list: the calls of the club's logs that hold the call
// typed (3 characters or more), those beginning with it first, as many as fit
// `width`: "K1A: K1ABC K1ABD WK1AB"; empty when there are none.
// `file`: the calls of a check-partial file, listed with the club's.
std::string ComposePartialList(const DupeIndex& index, std::string_view callSign, std::size_t width,
                               const PartialCalls* file = nullptr);

struct CallHistory {
    std::string text;
    std::string exchange;  // as logged, for the Exchange box
};
CallHistory ComposeCallHistory(const DupeIndex& index, std::string_view callSign, std::size_t width,
                               const std::optional<LeftOut>& leftOut = std::nullopt);
// The history of `localHits`, the call's LocalHits.
CallHistory ComposeCallHistory(const DupeIndex& index, const std::vector<DupeHit>& localHits,
                               std::string_view callSign, std::size_t width);

}  // namespace qx
