// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/score.h"

#include <cstdio>

#include "fieldday/json_text.h"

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

std::string JsonCounts(const ModeCounts& counts) {
    return "{\"cw\": " + std::to_string(counts.cw) +
           ", \"digital\": " + std::to_string(counts.digital) +
           ", \"phone\": " + std::to_string(counts.phone) + "}";
}

}  // namespace

int& ModeCounts::operator[](FieldDayMode mode) {
    return mode == FieldDayMode::cw ? cw : mode == FieldDayMode::digital ? digital : phone;
}
int ModeCounts::operator[](FieldDayMode mode) const {
    return mode == FieldDayMode::cw ? cw : mode == FieldDayMode::digital ? digital : phone;
}

Score ScoreEntry(const FieldDayEntry& entry, const Station* station, const FieldDayRules& rules) {
    Score score;
    for (const FieldDayBand& band : rules.bands) score.bands.push_back({.band = &band});
    for (const Contact& contact : entry.contacts) {
        if (contact.standing == Standing::dupe) ++score.dupes;
        if (contact.standing == Standing::invalid) ++score.invalid;
        if (contact.standing != Standing::counts) continue;
        score.bands[contact.band - rules.bands.data()].counts[contact.mode] += 1;
        score.total[contact.mode] += 1;
        score.qsoPoints += QsoPoints(rules, contact.mode);
    }
    score.invalid += static_cast<int>(entry.entryCount - entry.contacts.size());
    if (station) {
        score.multiplier = PowerMultiplier(rules, *station);
        score.bonuses = station->bonuses;
        for (const Bonus& bonus : score.bonuses) score.bonusPoints += bonus.points;
        score.claimed =
            static_cast<long long>(score.qsoPoints) * *score.multiplier + score.bonusPoints;
    }
    return score;
}

std::string ScoreText(const Score& score, const Station* station, const FieldDayRules& rules) {
    std::string text = "ARRL Field Day " + std::to_string(rules.year) + " summary";
    if (station)
        text += ": " + station->call + " " + station->fieldDayClass + " " + station->section;
    text += "\n\n";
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
    if (!station) {
        text +=
            "Power multiplier: none (no station file: power_watts and power_source in "
            "station.toml give it)\n";
        text += "Claimed score: not computed without a power multiplier\n";
        return text;
    }
    char watts[32];
    std::snprintf(watts, sizeof watts, "%g", station->powerWatts);
    text += "Power multiplier: " + std::to_string(*score.multiplier) + " (" + watts + " W, " +
            std::string(PowerSourceName(station->powerSource)) + ")\n";
    text += "Bonus points: " + std::to_string(score.bonusPoints) + "\n";
    for (const Bonus& bonus : score.bonuses)
        text += "  " + Padded(bonus.name, 40, false) +
                Padded(std::to_string(bonus.points), 6, true) + "\n";
    text += "Claimed score: " + std::to_string(score.qsoPoints) + " x " +
            std::to_string(*score.multiplier) + " + " + std::to_string(score.bonusPoints) + " = " +
            std::to_string(*score.claimed) + "\n";
    return text;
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
    json += ", \"bonus_points\": " + std::to_string(score.bonusPoints);
    json += ", \"claimed_score\": " + (score.claimed ? std::to_string(*score.claimed) : "null");
    return json + "}\n";
}

}  // namespace qx::fd
