// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/exchange_history.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/contact_line.h"
#include "core/worked_contact.h"
#include "fieldday/parallel_sort.h"

namespace qx::fd {
namespace {

std::string ExchangeText(const Exchange& exchange) {
    return std::string(exchange.FieldDayClass()) + " " + std::string(exchange.Section());
}

bool SameExchange(const Exchange& a, const Exchange& b) {
    return a.FieldDayClass() == b.FieldDayClass() && a.Section() == b.Section();
}

// A contact's call key (at most 9 bytes, none of them NUL) and its index,
// packed so that the keys sort by call, then by time: `high` holds the call's
// bytes 0-7, `low` its byte 8 and the index.
static_assert(kCallSignCut == 9);
SortKey CallKeyOf(std::string_view callKey, std::uint32_t index) {
    std::uint8_t bytes[9] = {};
    std::copy(callKey.begin(), callKey.end(), bytes);
    SortKey key{};
    for (int i = 0; i < 8; ++i) key.high = key.high << 8 | bytes[i];
    key.low = std::uint64_t{bytes[8]} << 56 | index;
    return key;
}
bool SameCall(const SortKey& a, const SortKey& b) {
    return a.high == b.high && a.low >> 56 == b.low >> 56;
}
std::uint32_t IndexOf(const SortKey& key) { return static_cast<std::uint32_t>(key.low); }

}  // namespace

std::vector<Problem> TwoExchangeWarnings(const FieldDayEntry& entry) {
    // The contacts with an exchange read, sorted by call and then by time:
    // each call's first contact leads its run. A contact without one gets a
    // key past every other, dropped once sorted.
    constexpr SortKey kNoKey{.high = ~std::uint64_t{0}, .low = ~std::uint64_t{0}};
    const std::size_t count = entry.contacts.size();
    SortKeys keys(count);
    const std::size_t parts = std::min(Cores(), count / 4096 + 1);
    ForEachPart(parts, [&](std::size_t part) {
        std::string key;
        for (std::size_t i = count * part / parts; i < count * (part + 1) / parts; ++i) {
            const Contact& contact = entry.contacts[i];
            keys[i] = contact.received ? CallKeyOf(CallKeyInto(key, contact.logged.Call()),
                                                   static_cast<std::uint32_t>(i))
                                       : kNoKey;
        }
    });
    {
        SortKeys scratch;
        ParallelSort(keys, scratch);
    }
    keys.erase(std::lower_bound(keys.begin(), keys.end(), kNoKey), keys.end());
    // Each later contact that sent another exchange, with the call's first;
    // the keys are cut into parts at the start of a call.
    std::vector<std::size_t> cuts{0};
    for (std::size_t part = 1; part < parts; ++part) {
        std::size_t at = std::max(cuts.back(), keys.size() * part / parts);
        while (at > 0 && at < keys.size() && SameCall(keys[at], keys[at - 1])) ++at;
        cuts.push_back(at);
    }
    cuts.push_back(keys.size());
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> changedIn(parts);
    ForEachPart(parts, [&](std::size_t part) {
        std::uint32_t first = 0;
        for (std::size_t k = cuts[part]; k < cuts[part + 1]; ++k) {
            if (k == cuts[part] || !SameCall(keys[k], keys[k - 1])) {
                first = IndexOf(keys[k]);
                continue;
            }
            if (!SameExchange(*entry.contacts[first].received,
                              *entry.contacts[IndexOf(keys[k])].received))
                changedIn[part].emplace_back(IndexOf(keys[k]), first);
        }
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
    for (const auto& found : changedIn) changed.insert(changed.end(), found.begin(), found.end());
    std::sort(changed.begin(), changed.end());
    std::vector<Problem> warnings;
    for (const auto& [later, firstIndex] : changed) {
        const Contact& contact = entry.contacts[later];
        const Contact& earlier = entry.contacts[firstIndex];
        warnings.push_back({.log = contact.log,
                            .entry = contact.entry,
                            .severity = Severity::warning,
                            .message = std::string(contact.logged.Call()) + " sent " +
                                       ExchangeText(*contact.received) + " here and " +
                                       ExchangeText(*earlier.received) + " at " +
                                       entry.logNames[earlier.log] + ":" +
                                       std::to_string(earlier.entry)});
    }
    return warnings;
}

}  // namespace qx::fd
