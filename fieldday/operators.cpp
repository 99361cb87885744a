// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/operators.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

std::string HourText(date::sys_seconds hour) {
    return date::format("%Y-%m-%d %H:00", date::floor<std::chrono::hours>(hour));
}

}  // namespace

const SignOn* OperatorOf(const FieldDayEntry& entry, const Contact& contact) {
    if (contact.log >= entry.operators.size()) return nullptr;
    return SignOnAt(entry.operators[contact.log].byTime, contact.logged.Local());
}

OperatorsScore TallyOperators(const FieldDayEntry& entry) {
    OperatorsScore score;
    for (std::size_t log = 0; log < entry.operators.size(); ++log) {
        if (entry.operators[log].file.empty()) continue;
        score.known = true;
        score.gotaKnown = score.gotaKnown || entry.settings[log].gota;
    }
    if (!score.known) return score;
    const FieldDayRules& rules = *entry.rules;
    std::map<std::string, OperatorCounts> byCall;
    std::map<std::string, int> coached;
    for (const Contact& contact : entry.contacts) {
        if (contact.standing != Standing::counts) continue;
        const SignOn* signOn = OperatorOf(entry, contact);
        if (!signOn) {
            ++score.withoutOperator;
            continue;
        }
        auto [at, added] = byCall.try_emplace(signOn->call);
        OperatorCounts& counts = at->second;
        if (added) {
            counts.call = signOn->call;
            counts.bands.resize(rules.bands.size());
            counts.first = contact.utc;  // the contacts are in time order
        }
        counts.youth = counts.youth || signOn->youth;
        counts.total[contact.mode] += 1;
        counts.bands[contact.band][contact.mode] += 1;
        if (contact.gota) {
            ++counts.gotaContacts;
            if (!signOn->coach.empty()) ++coached[signOn->coach];
        }
    }
    for (auto& [call, counts] : byCall) {
        score.youth += counts.youth;
        score.operators.push_back(std::move(counts));
    }
    for (const auto& [call, contacts] : coached)
        score.coaches.push_back({.call = call, .gotaContacts = contacts});
    return score;
}

std::vector<std::string> OperatorWarnings(const FieldDayEntry& entry, const Station* station,
                                          const OperatorsScore& operators) {
    std::vector<std::string> warnings;
    if (!operators.known) return warnings;
    for (const LogOperators& file : entry.operators) {
        if (!file.refused.empty())
            warnings.push_back(file.file + ": warning: not read: " + file.refused);
        for (const OperatorsLineError& error : file.errors)
            warnings.push_back(file.file + ":" + std::to_string(error.line) +
                               ": warning: " + error.message + "; the line is left out");
    }
    // Per log, the hours with contacts that count and nobody at the key.
    std::vector<std::map<date::sys_seconds, int>> hours(entry.logNames.size());
    for (const Contact& contact : entry.contacts)
        if (contact.standing == Standing::counts && !OperatorOf(entry, contact))
            ++hours[contact.log][date::floor<std::chrono::hours>(contact.utc)];
    for (std::size_t log = 0; log < hours.size(); ++log) {
        if (hours[log].empty()) continue;
        int contacts = 0;
        std::string list;
        for (const auto& [hour, count] : hours[log]) {
            contacts += count;
            list +=
                (list.empty() ? "" : ", ") + HourText(hour) + " (" + std::to_string(count) + ")";
        }
        warnings.push_back(entry.logNames[log] + ": warning: " + std::to_string(contacts) +
                           (contacts == 1 ? " contact" : " contacts") +
                           " with no operator signed on, in the UTC hours " + list);
    }
    if (!station) return warnings;
    auto claim = std::find_if(station->ledger.begin(), station->ledger.end(),
                              [](const LedgerClaim& c) { return c.key == "youth"; });
    if (claim != station->ledger.end() && claim->count != operators.youth) {
        std::string calls;
        for (const OperatorCounts& op : operators.operators)
            if (op.youth) calls += (calls.empty() ? "" : ", ") + op.call;
        warnings.push_back(station->file + ":" + std::to_string(claim->line) +
                           ": warning: youth = " + std::to_string(claim->count) +
                           " in [bonuses], but the operators' files " + "sign on " +
                           std::to_string(operators.youth) +
                           " operators 18 or younger with a contact" +
                           (calls.empty() ? std::string() : " (" + calls + ")") +
                           "; the bonus counts the files' " + std::to_string(operators.youth));
    }
    return warnings;
}

std::vector<std::string> OperatorsOfCall(const FieldDayEntry& entry, const Station& station,
                                         std::string_view call) {
    const std::vector<std::string> sent = SentCalls(entry, station);
    std::set<std::string> calls;
    for (const Contact& contact : entry.contacts) {
        if (contact.standing == Standing::invalid || sent[contact.log] != call) continue;
        if (const SignOn* signOn = OperatorOf(entry, contact)) calls.insert(signOn->call);
    }
    return {calls.begin(), calls.end()};
}

}  // namespace qx::fd
