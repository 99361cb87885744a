// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dupe index: every station's contacts by call sign, for the lookup made
// at every key that changes the call box. A lookup is one hash of the call and
// one probe per station, whatever the size of the logs. A station's contacts
// are replaced as a whole when its log is read again (a longer, a shorter or
// another log), or added and removed one by one for the station's own log.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/worked_contact.h"
#include "log/club/partial_calls.h"

namespace qx {

using StationId = std::uint16_t;

// One contact of one station that a lookup leaves out: the contact being
// corrected, which is no dupe of itself. `line` as the log holds it.
struct LeftOut {
    StationId station = 0;
    std::string_view line;
};

// One earlier contact with the call looked up.
struct DupeHit {
    StationId station = 0;
    std::optional<std::uint8_t> bandMode;  // index in the band/mode table
    std::string stamp;                     // "HH:MM:SS MM-DD-YYYY" as logged
    std::string exchange;                  // as the line has it (at most 10 characters)
};

class DupeIndex {
public:
    // The station of that name (its folder's name), added with no contacts when new.
    StationId Station(std::string_view name);
    const std::string& StationName(StationId station) const { return names_[station]; }
    std::size_t StationCount() const { return names_.size(); }
    // The contacts held for a station.
    std::size_t Contacts(StationId station) const { return stations_[station].size(); }

    // How many minutes the station's stamps (its laptop's local time) are
    // behind this laptop's local time, by the zones in the marks; 0 at first.
    void SetZoneShift(StationId station, int minutes) { shifts_[station] = minutes; }
    int ZoneShift(StationId station) const { return shifts_[station]; }

    // The station's contacts become exactly those of `lines`.
    void Replace(StationId station, const std::vector<std::string_view>& lines);
    void Add(StationId station, std::string_view line);
    // Removes one contact that reads as `line` does; nothing when there is none.
    void Remove(StationId station, std::string_view line);

    // Every contact with that call sign (letter case and surrounding spaces
    // ignored) at every station, station by station in the order they were
    // added, each station's in no particular order; one contact that reads as
    // `leftOut` does left out.
    std::vector<DupeHit> Lookup(std::string_view callSign,
                                const std::optional<LeftOut>& leftOut = std::nullopt) const;

    // Every call added, for the partial-call list; a call may stay there after
    // its last contact went (Holds tells).
    const PartialCalls& Calls() const { return calls_; }
    // Whether any station holds a contact with that call key.
    bool Holds(std::string_view callKey) const;

    // The GOTA station is a dupe set of its own: a contact made there is no
    // dupe of one made at the other stations, nor the other way round.
    // `gota` names the GOTA stations, `own` this station; until said, none
    // is. True when that changed what is a dupe.
    bool SetGotaStations(std::set<std::string> gota, std::string own);
    // Whether a contact made at `station` can be a dupe of one made here.
    bool SameDupeSet(StationId station) const;

private:
    // A contact as kept: the call (at most 9 bytes), the band/mode, the stamp
    // and the exchange (at most the contact line's 10 columns).
    struct Entry {
        std::array<char, 9> call{};
        std::uint8_t callLength = 0;
        std::uint8_t bandMode = kNoBandMode;
        std::uint8_t stampLength = 0;
        std::array<char, 19> stamp{};
        std::uint8_t exchangeLength = 0;
        std::array<char, 10> exchange{};
        std::string_view Call() const { return {call.data(), callLength}; }
    };
    static constexpr std::uint8_t kNoBandMode = 0xFF;
    static std::optional<Entry> EntryOf(std::string_view line, std::uint64_t* hash);
    static std::uint64_t Hash(std::string_view callKey);
    static bool SameContact(const Entry& a, const Entry& b);

    std::vector<std::string> names_;
    std::vector<int> shifts_;
    std::vector<std::unordered_multimap<std::uint64_t, Entry>> stations_;
    PartialCalls calls_;
    std::set<std::string> gota_;
    std::string own_;
};

}  // namespace qx
