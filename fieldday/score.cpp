// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/score.h"

#include <algorithm>
#include <cstdio>

#include "fieldday/operators.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr FieldDayMode kModes[] = {FieldDayMode::cw, FieldDayMode::digital, FieldDayMode::phone};

std::string Padded(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

std::string CountsRow(const std::string& label, const ModeCounts& counts) {
    std::string row = Padded(label, 8, false);
    for (FieldDayMode mode : kModes) row += Padded(std::to_string(counts[mode]), 9, true);
    return row + "\n";
}

}  // namespace

std::string JsonString(std::string_view cp850) { return JsonUtf8String(Cp850ToUtf8(cp850)); }

std::string JsonUtf8String(std::string_view utf8) {
    std::string json = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string JsonCounts(const ModeCounts& counts) {
    return "{\"cw\": " + std::to_string(counts.cw) +
           ", \"digital\": " + std::to_string(counts.digital) +
           ", \"phone\": " + std::to_string(counts.phone) + "}";
}

int& ModeCounts::operator[](FieldDayMode mode) {
    return mode == FieldDayMode::cw ? cw : mode == FieldDayMode::digital ? digital : phone;
}
int ModeCounts::operator[](FieldDayMode mode) const {
    return mode == FieldDayMode::cw ? cw : mode == FieldDayMode::digital ? digital : phone;
}

namespace {

// A bonus the operators' files prove: the youth counted from the operators
// signed on as 18 or younger with a contact, the GOTA coach from a coach
// signed on for the GOTA contacts the rule asks (at least one). Nothing
// where the files say nothing of it, and the ledger's claim stands.
struct ProvenBonus {
    int count = 0;
    std::string detail;
};

std::optional<ProvenBonus> FromOperators(const BonusRule& rule, const OperatorsScore& operators) {
    if (rule.key == "youth" && operators.known)
        return ProvenBonus{.count = operators.youth,
                           .detail = std::to_string(operators.youth) + " x " +
                                     std::to_string(rule.pointsEach) +
                                     " from the operators' files" +
                                     (operators.youth > rule.maxCount
                                          ? ", counted up to " + std::to_string(rule.maxCount)
                                          : std::string())};
    if (rule.key == "gota_coach" && operators.gotaKnown) {
        // The count is the rules' (10 from the 2025 text). The earlier texts
        // give none; there the files prove a coach by one contact coached,
        // which is this program's reading, not a value of the rules.
        const int needed = std::max(rule.minGotaContacts, 1);
        const CoachCounts* most = nullptr;
        for (const CoachCounts& coach : operators.coaches)
            if (!most || coach.gotaContacts > most->gotaContacts) most = &coach;
        if (most && most->gotaContacts >= needed)
            return ProvenBonus{.count = 1,
                               .detail = most->call + " coached " +
                                         std::to_string(most->gotaContacts) + " GOTA contacts"};
        return ProvenBonus{
            .count = 0,
            .detail = "needs a coach signed on for " + std::to_string(needed) + " GOTA contacts" +
                      (most ? ", " + most->call + " coached " + std::to_string(most->gotaContacts)
                            : std::string(", no coach signed on"))};
    }
    return std::nullopt;
}

std::vector<ScoredBonus> LedgerBonuses(const Station& station, const FieldDayRules& rules,
                                       int gotaContacts, const OperatorsScore& operators) {
    std::vector<ScoredBonus> bonuses;
    for (const BonusRule& rule : rules.bonuses) {
        auto claim = std::find_if(station.ledger.begin(), station.ledger.end(),
                                  [&](const LedgerClaim& c) { return c.key == rule.key; });
        const std::optional<ProvenBonus> proven = FromOperators(rule, operators);
        if (proven && rule.classes.find(CategoryOf(station)) != std::string_view::npos &&
            (proven->count > 0 || claim != station.ledger.end())) {
            bonuses.push_back(
                {.name = std::string(rule.title),
                 .points = static_cast<long long>(std::min(proven->count, rule.maxCount)) *
                           rule.pointsEach,
                 .checked = true,
                 .rule = std::string(rule.rule),
                 .proof = std::string(rule.proof),
                 .detail = proven->detail});
            continue;
        }
        if (claim == station.ledger.end()) continue;
        int most = rule.maxCount;
        std::string mostWhy;
        if (rule.perTransmitter && TransmittersOf(station) < most) {
            most = TransmittersOf(station);
            mostWhy = ", the transmitters of class " + station.fieldDayClass;
        }
        int counted = std::min(claim->count, most);
        std::string detail;
        if (rule.counted)
            detail = std::to_string(claim->count) + " x " + std::to_string(rule.pointsEach) +
                     (claim->count > most ? ", counted up to " + std::to_string(most) + mostWhy
                                          : std::string());
        if (gotaContacts < rule.minGotaContacts) {
            counted = 0;
            detail = "needs " + std::to_string(rule.minGotaContacts) + " GOTA contacts, " +
                     std::to_string(gotaContacts) + " count";
        }
        bonuses.push_back({.name = std::string(rule.title),
                           .points = static_cast<long long>(counted) * rule.pointsEach,
                           .checked = true,
                           .rule = std::string(rule.rule),
                           .proof = std::string(rule.proof),
                           .detail = std::move(detail)});
    }
    for (const Bonus& own : station.bonuses)
        bonuses.push_back({.name = own.name, .points = own.points, .checked = false});
    return bonuses;
}

}  // namespace

Score ScoreEntry(const FieldDayEntry& entry, const Station* station) {
    const FieldDayRules& rules = *entry.rules;
    Score score;
    score.rules = &rules;
    score.year = FieldDayYear(entry);
    for (const FieldDayBand& band : rules.bands) score.bands.push_back({.band = &band});
    for (const Contact& contact : entry.contacts) {
        if (contact.standing == Standing::dupe) ++score.dupes;
        if (contact.standing == Standing::invalid) ++score.invalid;
        if (contact.standing != Standing::counts) continue;
        if (contact.gota) {
            ++score.gota.contacts;
            continue;
        }
        score.bands[contact.band].counts[contact.mode] += 1;
        score.total[contact.mode] += 1;
        score.qsoPoints += QsoPoints(rules, contact.mode);
    }
    score.invalid += static_cast<int>(entry.entryCount - entry.contacts.size());
    for (std::size_t log = 0; log < entry.logNames.size(); ++log)
        score.logClocks.push_back(entry.logNames[log] + ": " + entry.settings[log].Describe());
    score.gota.bonusPoints = GotaBonusPoints(rules, score.gota.contacts);
    score.operators = TallyOperators(entry);
    if (station) {
        score.multiplier = PowerMultiplier(rules, *station);
        score.bonuses = LedgerBonuses(*station, rules, score.gota.contacts, score.operators);
        score.bonusPoints = score.gota.bonusPoints;
        for (const ScoredBonus& bonus : score.bonuses) score.bonusPoints += bonus.points;
        score.claimed = score.qsoPoints * *score.multiplier + score.bonusPoints;
    }
    return score;
}

std::string ScoreText(const Score& score, const Station* station) {
    const FieldDayRules& rules = *score.rules;
    std::string text = "ARRL Field Day " + std::to_string(score.year) + " summary";
    if (station)
        text += ": " + station->call + " " + station->fieldDayClass + " " + station->section;
    text += "\n\n";
    text += "Clocks the logs were read with:\n";
    for (const std::string& clock : score.logClocks) text += "  " + clock + "\n";
    text += "\n";
    text += Padded("Band", 8, false) + Padded("CW", 9, true) + Padded("Digital", 9, true) +
            Padded("Phone", 9, true) + "\n";
    for (const BandCounts& band : score.bands)
        text += CountsRow(std::string(band.band->logName), band.counts);
    text += CountsRow("Total", score.total);
    text += "\nDupes left out: " + std::to_string(score.dupes) + "\n";
    text += "Invalid contacts left out: " + std::to_string(score.invalid) + "\n\n";
    text += "QSO points: CW " + std::to_string(score.total.cw) + " x " +
            std::to_string(rules.cwPoints) + " + Digital " + std::to_string(score.total.digital) +
            " x " + std::to_string(rules.digitalPoints) + " + Phone " +
            std::to_string(score.total.phone) + " x " + std::to_string(rules.phonePoints) + " = " +
            std::to_string(score.qsoPoints) + "\n";
    if (score.gota.contacts > 0)
        text += "GOTA station contacts (not in the QSO points): " +
                std::to_string(score.gota.contacts) + "\n";
    if (!station) {
        text +=
            "Power multiplier: none (no station file: power_watts and power_source in "
            "station.toml give it)\n";
        text += "Claimed score: not computed without a power multiplier\n";
        return text;
    }
    char watts[32];
    std::snprintf(watts, sizeof watts, "%g", station->powerWatts);
    std::string sources;
    for (PowerSource source : station->powerSources)
        sources += ", " + std::string(PowerSourceName(source));
    if (sources.empty()) sources = ", " + std::string(PowerSourceName(station->powerSource));
    text += "Power multiplier: " + std::to_string(*score.multiplier) + " (" + watts + " W" +
            sources + ")\n";
    text += "Bonus points: " + std::to_string(score.bonusPoints) + "\n";
    if (score.gota.contacts > 0)
        text += "  " +
                Padded("GOTA contacts (" + std::to_string(score.gota.contacts) + " x " +
                           std::to_string(rules.gotaPointsEach) +
                           (rules.gotaMaxContacts && score.gota.contacts > *rules.gotaMaxContacts
                                ? ", counted up to " + std::to_string(*rules.gotaMaxContacts)
                                : std::string()) +
                           ")",
                       46, false) +
                Padded(std::to_string(score.gota.bonusPoints), 6, true) + "\n      rule " +
                std::string(rules.gotaRule) + "; proof: the GOTA station's log\n";
    for (const ScoredBonus& bonus : score.bonuses) {
        std::string name = bonus.name;
        if (!bonus.detail.empty()) name += " (" + bonus.detail + ")";
        text +=
            "  " + Padded(name, 46, false) + Padded(std::to_string(bonus.points), 6, true) + "\n";
        text += bonus.checked ? "      rule " + bonus.rule + "; proof: " + bonus.proof + "\n"
                              : std::string("      not checked against the rules\n");
    }
    text += "Claimed score: " + std::to_string(score.qsoPoints) + " x " +
            std::to_string(*score.multiplier) + " + " + std::to_string(score.bonusPoints) + " = " +
            std::to_string(*score.claimed) + "\n";
    return text;
}

std::string OperatorsJson(const OperatorsScore& operators) {
    std::string json = "{\"by_call\": [";
    for (const OperatorCounts& op : operators.operators) {
        if (json.back() != '[') json += ", ";
        json += "{\"call\": " + JsonString(op.call) +
                ", \"youth\": " + (op.youth ? "true" : "false") +
                ", \"contacts\": " + JsonCounts(op.total) +
                ", \"gota_contacts\": " + std::to_string(op.gotaContacts) + "}";
    }
    json += "], \"coaches\": [";
    for (const CoachCounts& coach : operators.coaches) {
        if (json.back() != '[') json += ", ";
        json += "{\"call\": " + JsonString(coach.call) +
                ", \"gota_contacts\": " + std::to_string(coach.gotaContacts) + "}";
    }
    return json + "], \"youth\": " + std::to_string(operators.youth) +
           ", \"without_operator\": " + std::to_string(operators.withoutOperator) + "}";
}

std::string ScoreJson(const Score& score) {
    std::string json = "{\"contacts\": " + JsonCounts(score.total) + ", \"bands\": {";
    bool first = true;
    for (const BandCounts& band : score.bands) {
        if (band.counts.cw + band.counts.digital + band.counts.phone == 0) continue;
        if (!first) json += ", ";
        first = false;
        json += JsonString(band.band->logName) + ": " + JsonCounts(band.counts);
    }
    json += "}, \"dupes\": " + std::to_string(score.dupes);
    json += ", \"invalid\": " + std::to_string(score.invalid);
    json += ", \"qso_points\": " + std::to_string(score.qsoPoints);
    json += ", \"multiplier\": " + (score.multiplier ? std::to_string(*score.multiplier) : "null");
    json += ", \"gota\": {\"contacts\": " + std::to_string(score.gota.contacts) +
            ", \"bonus_points\": " + std::to_string(score.gota.bonusPoints) + "}";
    json += ", \"bonus_points\": " + std::to_string(score.bonusPoints);
    json += ", \"claimed_score\": " + (score.claimed ? std::to_string(*score.claimed) : "null");
    if (score.operators.known) json += ", \"operators\": " + OperatorsJson(score.operators);
    return json + "}\n";
}

}  // namespace qx::fd
