// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/dupe_index.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace qx {

// Files each contact under a hash of its call, in one multimap per station, and answers which
// stations worked a call. Station hands out ids that index three parallel vectors grown together,
// so the other methods need an id it returned and do no range check. Add and Remove both read a
// log line through EntryOf, so a contact is sought under the same hash it was filed under.
// Different calls may share a hash, so Holds and Lookup compare the call itself after each probe.
StationId DupeIndex::Station(std::string_view name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<StationId>(i);
    names_.emplace_back(name);
    shifts_.push_back(0);
    stations_.emplace_back();
    return static_cast<StationId>(names_.size() - 1);
}

std::uint64_t DupeIndex::Hash(std::string_view callKey) {
    return std::hash<std::string_view>{}(callKey);
}

std::optional<DupeIndex::Entry> DupeIndex::EntryOf(std::string_view line, std::uint64_t* hash) {
    const auto worked = ReadWorkedContact(line);
    if (!worked) return std::nullopt;
    Entry entry;
    // Each text is cut to the size of its array, since memcpy has no bound of its own: a
    // 12-character exchange would keep its first 10.
    entry.callLength = static_cast<std::uint8_t>(std::min(worked->call.size(), entry.call.size()));
    std::memcpy(entry.call.data(), worked->call.data(), entry.callLength);
    entry.bandMode = worked->bandMode.value_or(kNoBandMode);
    entry.stampLength =
        static_cast<std::uint8_t>(std::min(worked->stamp.size(), entry.stamp.size()));
    std::memcpy(entry.stamp.data(), worked->stamp.data(), entry.stampLength);
    entry.exchangeLength =
        static_cast<std::uint8_t>(std::min(worked->exchange.size(), entry.exchange.size()));
    std::memcpy(entry.exchange.data(), worked->exchange.data(), entry.exchangeLength);
    *hash = Hash(entry.Call());
    return entry;
}

void DupeIndex::Replace(StationId station, const std::vector<std::string_view>& lines) {
    auto& contacts = stations_[station];
    // Only this station's contacts go. Calls already in calls_ stay there, which is why the
    // partial list asks Holds about each one.
    contacts.clear();
    contacts.reserve(lines.size());
    for (std::string_view line : lines) Add(station, line);
}

void DupeIndex::Add(StationId station, std::string_view line) {
    std::uint64_t hash = 0;
    if (auto entry = EntryOf(line, &hash)) {
        calls_.Add(entry->Call());
        stations_[station].emplace(hash, *entry);
    }
}

bool DupeIndex::Holds(std::string_view callKey) const {
    const std::uint64_t hash = Hash(callKey);
    for (const auto& contacts : stations_) {
        auto [first, last] = contacts.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (it->second.Call() == callKey) return true;
    }
    return false;
}

// The exchange is left out of the comparison, so lines that differ only there count as the same
// contact.
bool DupeIndex::SameContact(const Entry& a, const Entry& b) {
    return a.Call() == b.Call() && a.bandMode == b.bandMode &&
           std::string_view(a.stamp.data(), a.stampLength) ==
               std::string_view(b.stamp.data(), b.stampLength);
}

void DupeIndex::Remove(StationId station, std::string_view line) {
    std::uint64_t hash = 0;
    const auto gone = EntryOf(line, &hash);
    if (!gone) return;
    auto& contacts = stations_[station];
    auto [first, last] = contacts.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (SameContact(it->second, *gone)) {
            // The erased iterator must not be advanced, so the method returns at once; of several
            // equal contacts one goes and the rest stay.
            contacts.erase(it);
            return;
        }
    }
}

std::vector<DupeHit> DupeIndex::Lookup(std::string_view callSign,
                                       const std::optional<LeftOut>& leftOut) const {
    std::vector<DupeHit> hits;
    const std::string key = CallKey(callSign);
    if (key.empty()) return hits;
    const std::uint64_t hash = Hash(key);
    std::uint64_t leftOutHash = 0;
    std::optional<Entry> skip = leftOut ? EntryOf(leftOut->line, &leftOutHash) : std::nullopt;
    for (std::size_t s = 0; s < stations_.size(); ++s) {
        auto [first, last] = stations_[s].equal_range(hash);
        for (auto it = first; it != last; ++it) {
            const Entry& e = it->second;
            if (e.Call() != key) continue;
            if (skip && leftOut->station == s && SameContact(e, *skip)) {
                // Only the first match is left out: a contact logged twice still gives one hit
                // while one of the two is being corrected.
                skip.reset();
                continue;
            }
            hits.push_back(
                {static_cast<StationId>(s),
                 e.bandMode == kNoBandMode ? std::nullopt : std::optional<std::uint8_t>(e.bandMode),
                 std::string(e.stamp.data(), e.stampLength),
                 std::string(e.exchange.data(), e.exchangeLength)});
        }
    }
    return hits;
}

bool DupeIndex::SetGotaStations(std::set<std::string> gota, std::string own) {
    if (gota == gota_ && own == own_) return false;
    gota_ = std::move(gota);
    own_ = std::move(own);
    return true;
}

// True when both stations are in the GOTA set or both are outside it. With gota {g} and own a,
// station b gives false == false, so true, and g gives true == false, so false.
bool DupeIndex::SameDupeSet(StationId station) const {
    return gota_.contains(names_[station]) == gota_.contains(own_);
}

}  // namespace qx
