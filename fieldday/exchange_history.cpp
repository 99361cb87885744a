// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/exchange_history.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/worked_contact.h"

namespace qx::fd {
namespace {

std::string ExchangeText(const Exchange& exchange) {
    return std::string(exchange.FieldDayClass()) + " " + std::string(exchange.Section());
}

bool SameExchange(const Exchange& a, const Exchange& b) {
    return a.FieldDayClass() == b.FieldDayClass() && a.Section() == b.Section();
}

}  // namespace

std::vector<Problem> TwoExchangeWarnings(const FieldDayEntry& entry) {
    std::vector<Problem> warnings;
    // The call's key to its first contact with an exchange read.
    std::unordered_map<std::string, std::uint32_t> first;
    first.reserve(entry.contacts.size());
    std::string key;
    for (std::size_t i = 0; i < entry.contacts.size(); ++i) {
        const Contact& contact = entry.contacts[i];
        if (!contact.received) continue;
        const auto [at, added] = first.try_emplace(
            std::string(CallKeyInto(key, contact.logged.Call())), static_cast<std::uint32_t>(i));
        if (added) continue;
        const Contact& earlier = entry.contacts[at->second];
        if (SameExchange(*earlier.received, *contact.received)) continue;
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
