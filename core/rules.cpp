// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules.h"

#include <algorithm>

namespace qx::fd {
namespace {

// Rule numbers are those of the ARRL's Field Day rules of the year named:
// 7.1 QSO points, 7.2 the power multipliers and limits, 7.3.x the bonuses,
// 4 the entry classes, 3.2 the 24 hours of a group set up early. The texts
// are those of 2022 (100 W PEP for every class), 2023 (500 W PEP for classes
// A-C and 100 W PEP for D-F; no limit to the GOTA station's contacts) and
// 2025 (revised 3/2025: the site responsibilities bonus, the GOTA coach's 10
// contacts). No text of 2024 or 2026 was found: those years keep the values
// of the text before them. `textYear` is the text each bonus value is from.
std::vector<BonusRule> Bonuses(int textYear) {
    // This switch decides the two differences between the texts: the contacts a GOTA coach needs
    // and the site responsibilities bonus. A `textYear` below 2025 gives the older list.
    const bool since2025 = textYear >= 2025;
    // A field left out of an entry keeps its default from `BonusRule`. `maxCount` and `counted`
    // are set together, for bonuses earned by number: 10 messages at 10 points make 100, 5 young
    // participants at 20 make 100, and 20 transmitters at 100 make 2000, the figure `largestBonus`
    // holds. The fields of an entry must stand in the order in which the struct declares them, or
    // the code does not compile.
    std::vector<BonusRule> bonuses = {
        {.key = "emergency_power",
         .title = "100% emergency power",
         .rule = "7.3.1",
         .pointsEach = 100,
         .maxCount = 20,
         .counted = true,
         .perTransmitter = true,
         .power = PowerNeed::offMains,
         .classes = "ABCEF",
         .proof = "the transmitters run on emergency power (one per transmitter, up to 20)"},
        {.key = "media_publicity",
         .title = "Media publicity",
         .rule = "7.3.2",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "a copy of the press release or of the article"},
        {.key = "public_location",
         .title = "Public location",
         .rule = "7.3.3",
         .pointsEach = 100,
         .classes = "ABF",
         .proof = "photos of the site"},
        {.key = "information_table",
         .title = "Public information table",
         .rule = "7.3.4",
         .pointsEach = 100,
         .classes = "ABF",
         .proof = "the visitors' log, copies of the handouts or photos"},
        {.key = "section_manager_message",
         .title = "Message to the Section Manager",
         .rule = "7.3.5",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "a copy of the radiogram, in ARRL radiogram form"},
        {.key = "messages",
         .title = "Message handling",
         .rule = "7.3.6",
         .pointsEach = 10,
         .maxCount = 10,
         .counted = true,
         .classes = "ABCDEF",
         .proof = "a copy of each message, in ARRL radiogram form"},
        {.key = "satellite",
         .title = "Satellite QSO",
         .rule = "7.3.7",
         .pointsEach = 100,
         .classes = "ABF",
         .proof = "the satellite contact in the log"},
        {.key = "alternate_power",
         .title = "Alternate power",
         .rule = "7.3.8",
         .pointsEach = 100,
         .power = PowerNeed::alternate,
         .classes = "ABEF",
         .proof = "the five contacts on alternate power and its kind"},
        {.key = "w1aw_bulletin",
         .title = "W1AW bulletin",
         .rule = "7.3.9",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "a copy of the bulletin as received"},
        {.key = "educational",
         .title = "Educational activity",
         .rule = "7.3.10",
         .pointsEach = 100,
         .classes = "AF",
         .proof = "a description of the activity"},
        {.key = "elected_official",
         .title = "Visit by an elected official",
         .rule = "7.3.11",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "the visitor's name and office, photos"},
        {.key = "agency",
         .title = "Visit by a served agency",
         .rule = "7.3.12",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "the agency and the visitor's name, photos"},
        {.key = "gota_coach",
         .title = "GOTA coach",
         .rule = "7.3.13.2",
         .pointsEach = 100,
         // The coach supervises at least 10 GOTA contacts (the 2025 text;
         // the earlier tables had no such count).
         .minGotaContacts = since2025 ? 10 : 0,
         .classes = "AF",
         .proof = "the coach's call and the GOTA contacts coached"},
        {.key = "web_submission",
         .title = "Web submission",
         .rule = "7.3.14",
         .pointsEach = 50,
         .classes = "ABCDEF",
         .proof = "the entry sent through the ARRL's web form"},
        {.key = "youth",
         .title = "Youth participation",
         .rule = "7.3.15",
         .pointsEach = 20,
         .maxCount = 5,
         .counted = true,
         .classes = "ABCDEF",
         .proof = "each participant 18 or younger who made a contact"},
        {.key = "social_media",
         .title = "Social media",
         .rule = "7.3.16",
         .pointsEach = 100,
         .classes = "ABCDEF",
         .proof = "the address of the post"},
        {.key = "safety_officer",
         .title = "Safety officer",
         .rule = "7.3.17",
         .pointsEach = 100,
         .classes = "A",
         .proof = "the safety checklist, completed"},
    };
    // The classes here are those without the safety officer bonus, which is for class A alone, so
    // no class can claim both.
    if (since2025)
        bonuses.push_back({.key = "site_responsibilities",
                           .title = "Site responsibilities",
                           .rule = "7.3.18",
                           .pointsEach = 50,
                           .classes = "BCDEF",
                           .proof = "the site checklist, completed"});
    // The year is set once the list is complete, so the entry appended above gets it too.
    for (BonusRule& bonus : bonuses) bonus.textYear = textYear;
    return bonuses;
}

// Fills in what the tables share. `year` is the first year the table applies to, while `textYear`
// chooses the bonus list, and the two may differ: the 2023 table uses the list of 2022.
// `powerLimits` is left empty and must be filled by the caller, because `PowerLimitOf` needs at
// least one entry. `gotaMaxContacts` starts without a limit.
FieldDayRules Common(int year, std::string_view source, int textYear) {
    return FieldDayRules{
        .year = year,
        .source = source,
        .phonePoints = 1,
        .cwPoints = 2,
        .digitalPoints = 2,
        .qsoPointsRule = "7.1",
        .qrpWatts = 5,
        .lowWatts = 100,
        .qrpMultiplier = 5,
        .lowMultiplier = 2,
        .highMultiplier = 1,
        .multiplierRule = "7.2",
        .powerLimits = {},
        .offTheGridClasses = "E",
        .offTheGridRule = "4.5 (class E: home stations on emergency power)",
        .bonuses = Bonuses(textYear),
        .gotaPointsEach = 5,
        .gotaMaxContacts = std::nullopt,
        .gotaClasses = "AF",
        .gotaMinTransmitters = 2,
        .gotaRule = "7.3.13.1 (GOTA bonus), 4.1.1 (the GOTA station)",
        .gotaStationRule = "4.1.1",
        .setupEarlyHours = 24,
        .setupEarlyRule = "3.2",
        .largestBonus = 2000,  // the largest bonus of the rules: emergency power for 20
        .bands =
            PlanBands({"160m", "80m", "40m", "20m", "15m", "10m", "6m", "2m", "1.25m", "70cm"}),
        .bandsWithoutContacts = {"60m", "30m", "17m", "12m"},
        .weekendOfJune = 4,
        .startHourUtc = 18,
        .endHourUtc = 20,
        .endMinuteUtc = 59,
    };
}

const std::vector<FieldDayRules>& RulesTables() {
    // The tables are built at the first call and then kept for the rest of the run, so references
    // and pointers into them stay valid. C++ makes this initialisation happen once even when
    // several threads call at the same time.
    static const std::vector<FieldDayRules> tables = [] {
        FieldDayRules rules2022 = Common(2022, "ARRL Field Day rules 2022", 2022);
        rules2022.powerLimits = {{.classes = "ABCDEF", .watts = 100, .rule = "7.2 (2022)"}};
        // No 2022 text of the GOTA bonus was found; its limit of 100 contacts
        // is the one the tables had, which the 2023 rules lifted.
        rules2022.gotaMaxContacts = 100;
        // The 2023, 2025 and 2026 tables share these limits. Each class letter stands in one entry
        // only, so the order of the entries matters just for a letter found in none.
        const std::vector<PowerLimit> limits2023 = {
            {.classes = "ABC", .watts = 500, .rule = "7.2 (2023)"},
            {.classes = "DEF", .watts = 100, .rule = "7.2 (2023)"}};
        FieldDayRules rules2023 = Common(2023, "ARRL Field Day rules 2023", 2022);
        rules2023.powerLimits = limits2023;
        FieldDayRules rules2025 = Common(2025, "ARRL Field Day rules 2025 (revised 3/2025)", 2025);
        rules2025.powerLimits = limits2023;
        // Without a table of its own, a lookup for 2026 would return the one whose `year` is 2025.
        FieldDayRules rules2026 =
            Common(2026, "ARRL Field Day rules 2025 (no 2026 text found)", 2025);
        rules2026.powerLimits = limits2023;
        // The years must ascend: `RulesFor` keeps the last table that fits and `CurrentRules`
        // takes the last of all. A new year's table goes at the end.
        return std::vector<FieldDayRules>{rules2022, rules2023, rules2025, rules2026};
    }();
    return tables;
}

}  // namespace

const FieldDayRules& RulesFor(int year) {
    const auto& tables = RulesTables();
    // The search starts from the oldest table, so a year before 2022 gets the rules of 2022 and
    // there is a result for any year.
    const FieldDayRules* found = &tables.front();
    // Each table that is not later than `year` replaces the one before it. 2024 passes 2022 and
    // 2023 and stops short of 2025, so it gets the 2023 table; 2030 gets the 2026 one.
    for (const FieldDayRules& rules : tables)
        if (rules.year <= year) found = &rules;
    return *found;
}

// The table is chosen by its place in the list; today's date plays no part.
const FieldDayRules& CurrentRules() { return RulesTables().back(); }

std::string_view ModeName(FieldDayMode mode) {
    switch (mode) {
        case FieldDayMode::cw: return "CW";
        case FieldDayMode::digital: return "Digital";
        case FieldDayMode::phone: return "Phone";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so
    // compilers can warn when a new mode is not handled.
    return "";
}

// The bands keep the order of `names`. A name that the band plan does not have is left out without
// an error, so the result can be shorter than the list given. Name and Cabrillo frequency are both
// taken from the plan's entry.
std::vector<FieldDayBand> PlanBands(std::initializer_list<std::string_view> names) {
    std::vector<FieldDayBand> bands;
    for (std::string_view name : names)
        if (const PlanBand* band = FindPlanBand(name))
            bands.push_back({.logName = band->name, .cabrilloFrequency = band->cabrilloFrequency});
    return bands;
}

int QsoPoints(const FieldDayRules& rules, FieldDayMode mode) {
    switch (mode) {
        case FieldDayMode::cw: return rules.cwPoints;
        case FieldDayMode::digital: return rules.digitalPoints;
        case FieldDayMode::phone: return rules.phonePoints;
    }
    // A value outside the enumerators scores nothing.
    return 0;
}

// The name has to match exactly. The pointer leads into `rules.bands`, so it must not be used
// after `rules` is gone; nullptr means that the rules do not list the band.
const FieldDayBand* FindBand(const FieldDayRules& rules, std::string_view logName) {
    auto found = std::find_if(rules.bands.begin(), rules.bands.end(),
                              [&](const FieldDayBand& band) { return band.logName == logName; });
    return found == rules.bands.end() ? nullptr : &*found;
}

PowerTier PowerTierOf(const FieldDayRules& rules, double watts) {
    // Both limits belong to the lower tier: with limits of 5 and 100 W, 5 W is `qrp`, 5.5 W and
    // 100 W are `low`, and 101 W is `high`. The smaller limit must be tested first, or `qrp` would
    // come out as `low`.
    if (watts <= rules.qrpWatts) return PowerTier::qrp;
    return watts <= rules.lowWatts ? PowerTier::low : PowerTier::high;
}

const PowerLimit& PowerLimitOf(const FieldDayRules& rules, char category) {
    // `classes` holds one letter per class, so the search is for a single character. For 'D' in
    // the 2023 table "ABC" does not match and "DEF" gives 100 W.
    for (const PowerLimit& limit : rules.powerLimits)
        if (limit.classes.find(category) != std::string_view::npos) return limit;
    // A letter in no entry gets the last limit, which is 100 W in all four tables. The list must
    // not be empty here, since `back()` on an empty vector is undefined.
    return rules.powerLimits.back();
}

long long GotaBonusPoints(const FieldDayRules& rules, int contacts) {
    // Contacts beyond the limit earn nothing, and a table without a limit counts them all. At 5
    // points each, 130 contacts give 500 points by the 2022 table, which stops at 100, and 650 by
    // the 2023 one.
    const int counted =
        rules.gotaMaxContacts ? std::min(contacts, *rules.gotaMaxContacts) : contacts;
    // The count is widened before it is multiplied, so a large count does not overflow an `int`.
    return static_cast<long long>(counted) * rules.gotaPointsEach;
}

// The result depends on the year's table: "site_responsibilities" is found from 2025 on and gives
// nullptr before, so callers have to test it. The pointer leads into `rules.bonuses`.
const BonusRule* FindBonusRule(const FieldDayRules& rules, std::string_view key) {
    for (const BonusRule& bonus : rules.bonuses)
        if (bonus.key == key) return &bonus;
    return nullptr;
}

}  // namespace qx::fd
