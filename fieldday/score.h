// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The claimed score as the Field Day entry form asks for it: contacts by band
// and mode (dupes and invalid contacts left out and counted apart), QSO
// points, the power multiplier, the bonuses, and QSO points x multiplier +
// bonus points. Without a station file there is no multiplier and no claimed
// score. Pure.
#include <optional>
#include <string>
#include <vector>

#include "fieldday/entry.h"
#include "fieldday/station.h"

namespace qx::fd {

struct ModeCounts {
    int cw = 0;
    int digital = 0;
    int phone = 0;

    int& operator[](FieldDayMode mode);
    int operator[](FieldDayMode mode) const;
};

struct BandCounts {
    const FieldDayBand* band = nullptr;
    ModeCounts counts{};
};

struct Score {
    std::vector<BandCounts> bands;  // every Field Day band, in the rules' order
    ModeCounts total;
    int dupes = 0;
    int invalid = 0;  // contacts that do not count, and entries that are no contact
    int qsoPoints = 0;
    std::optional<int> multiplier;
    std::vector<Bonus> bonuses;
    int bonusPoints = 0;
    std::optional<long long> claimed;
};

Score ScoreEntry(const FieldDayEntry& entry, const Station* station,
                 const FieldDayRules& rules = CurrentRules());

// The summary for the terminal.
std::string ScoreText(const Score& score, const Station* station,
                      const FieldDayRules& rules = CurrentRules());
// One JSON object with stable field names; `multiplier` and `claimed_score`
// are null without a station file.
std::string ScoreJson(const Score& score);

}  // namespace qx::fd
