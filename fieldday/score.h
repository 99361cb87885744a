// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The claimed score as the Field Day entry form asks for it: contacts by band
// and mode (dupes and invalid contacts left out and counted apart), QSO
// points, the power multiplier, the bonuses, and QSO points x multiplier +
// bonus points, by the rules of the entry's year. The GOTA station's
// contacts score its bonus, not QSO points. Without a station file there is
// no multiplier and no claimed score. Sums are 64-bit. Pure.
#include <date/date.h>

#include <optional>
#include <string>
#include <vector>

#include "core/station.h"
#include "fieldday/entry.h"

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

// A bonus as scored: the ledger's with its rule and proof, or one of
// [[bonus]] (`checked` false, no rule).
struct ScoredBonus {
    std::string name;
    long long points = 0;
    bool checked = false;
    std::string rule{};
    std::string proof{};
    std::string detail{};  // "3 messages (10 each, at most 10)"
};

// One operator's contacts that count (the GOTA station's included), as the
// operators' files sign them on at each contact's time.
struct OperatorCounts {
    std::string call;
    bool youth = false;  // signed on as 18 or younger for a contact
    ModeCounts total{};
    std::vector<ModeCounts> bands{};  // the rules' bands, in their order
    int gotaContacts = 0;
    date::sys_seconds first{};  // the first contact, UTC
};

struct CoachCounts {
    std::string call;
    int gotaContacts = 0;  // GOTA contacts that count made while signed on as coach
};

struct OperatorsScore {
    bool known = false;                       // some log has an operators' file
    bool gotaKnown = false;                   // some GOTA station's log has one
    std::vector<OperatorCounts> operators{};  // by call
    std::vector<CoachCounts> coaches{};       // by call
    int youth = 0;                            // youth operators with a contact that counts
    int withoutOperator = 0;                  // contacts that count with nobody signed on
};

struct GotaScore {
    int contacts = 0;  // GOTA contacts that count
    long long bonusPoints = 0;
};

struct Score {
    const FieldDayRules* rules = nullptr;
    int year = 0;                   // the Field Day's year, which the headings name
    std::vector<BandCounts> bands;  // every Field Day band, in the rules' order
    ModeCounts total;
    int dupes = 0;
    int invalid = 0;  // contacts that do not count, and entries that are no contact
    long long qsoPoints = 0;
    std::optional<int> multiplier;
    std::vector<ScoredBonus> bonuses;
    GotaScore gota;
    OperatorsScore operators;
    long long bonusPoints = 0;  // every bonus, the GOTA bonus included
    std::optional<long long> claimed;
    // For each log: "club-a.log: America/New_York".
    std::vector<std::string> logClocks;
};

Score ScoreEntry(const FieldDayEntry& entry, const Station* station);

// The summary for the terminal.
std::string ScoreText(const Score& score, const Station* station);
// `cp850` as a JSON string (UTF-8, escaped); {"cw": n, "digital": n, "phone": n}.
std::string JsonString(std::string_view cp850);
// `utf8`, already UTF-8, as a JSON string.
std::string JsonUtf8String(std::string_view utf8);
std::string JsonCounts(const ModeCounts& counts);

// {"by_call": [{"call", "youth", "contacts", "gota_contacts"}...], "coaches":
// [{"call", "gota_contacts"}...], "youth": n, "without_operator": n}.
std::string OperatorsJson(const OperatorsScore& operators);

// One JSON object with stable field names; `multiplier` and `claimed_score`
// are null without a station file; "operators" is there when a log has an
// operators' file.
std::string ScoreJson(const Score& score);

}  // namespace qx::fd
