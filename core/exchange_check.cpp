// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange_check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/sections.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

// Sections that are no longer, with those that took their place. The RAC
// split Ontario (ON) into ONE, ONN, ONS and GTA from 1 September 2012 (the
// ARRL Letter, August 2012); from 1 January 2023 GTA became GH, the Maritime
// section (MAR) gave way to NB, NS and PE, and the Northwest Territories,
// Yukon and Nunavut (NT) became TER (RAC's realignment, as the ARRL Letter of
// September 2022 announced it for Field Day, Sweepstakes and 160 m).
struct Retired {
    std::string_view abbreviation;
    std::array<std::string_view, 4> successors;
};
constexpr std::array<Retired, 5> kRetired{{
    {"ON", {"ONE", "ONN", "ONS", "GH"}},
    {"GTA", {"GH"}},
    {"MAR", {"NB", "NS", "PE"}},
    {"NT", {"TER"}},
    {"NWT", {"TER"}},
}};

constexpr std::size_t kFarthest = 2;

std::string Packed(std::string_view typed) {
    std::string packed;
    packed.reserve(typed.size());
    for (char c : typed)
        if (c != ' ') packed += static_cast<char>(UpperCase850(static_cast<std::uint8_t>(c)));
    return packed;
}

bool StartsSection(std::string_view text) {
    if (kDxSection.starts_with(text)) return true;
    return std::any_of(Sections().begin(), Sections().end(),
                       [&](std::string_view section) { return section.starts_with(text); });
}

// Edits from `a` to `b`, adjacent swaps counting one; the texts are short.
std::size_t Edits(std::string_view a, std::string_view b) {
    constexpr std::size_t kLongest = 16;
    if (a.size() >= kLongest || b.size() >= kLongest) return kFarthest + 1;
    std::array<std::array<std::size_t, kLongest + 1>, kLongest + 1> d{};
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

TypedExchange ReadTypedExchange(std::string_view typed) {
    using Verdict = TypedExchange::Verdict;
    TypedExchange reading;
    const std::string packed = Packed(typed);
    if (packed.empty()) return reading;
    const auto letter =
        std::find_if(packed.begin(), packed.end(), [](char c) { return c < '0' || c > '9'; });
    const std::size_t classLength =
        static_cast<std::size_t>(letter - packed.begin()) + (letter == packed.end() ? 0 : 1);
    reading.fieldDayClass = packed.substr(0, classLength);
    reading.section = packed.substr(classLength);
    const std::string_view fieldDayClass = reading.fieldDayClass;
    if (fieldDayClass.empty() || fieldDayClass.front() == '0' || fieldDayClass.front() < '0' ||
        fieldDayClass.front() > '9' || fieldDayClass.size() > Exchange::kMaxClassLength) {
        reading.verdict = Verdict::badClass;
    } else if (letter == packed.end()) {
        reading.verdict = Verdict::incomplete;
    } else if (!IsFieldDayClass(fieldDayClass)) {
        reading.verdict = Verdict::badClass;
    } else if (reading.section.empty()) {
        reading.verdict = Verdict::incomplete;
    } else if (reading.section == kDxSection || IsSection(reading.section)) {
        reading.verdict = Verdict::fine;
    } else {
        reading.verdict =
            StartsSection(reading.section) ? Verdict::incomplete : Verdict::badSection;
    }
    return reading;
}

std::vector<std::string_view> NearestSections(std::string_view typed, std::size_t most) {
    const std::string text = Packed(typed);
    std::vector<std::string_view> nearest;
    const auto add = [&](std::string_view section) {
        if (nearest.size() < most &&
            std::find(nearest.begin(), nearest.end(), section) == nearest.end())
            nearest.push_back(section);
    };
    for (const Retired& retired : kRetired) {
        if (!text.starts_with(retired.abbreviation) ||
            text.size() > retired.abbreviation.size() + 1)
            continue;
        for (std::string_view successor : retired.successors)
            if (!successor.empty()) add(successor);
    }
    // Among sections as many edits away, the same letters in another order
    // (a slip of two fingers) come first, then those of the same first letter.
    std::string sortedText = text;
    std::sort(sortedText.begin(), sortedText.end());
    const auto rank = [&](std::string_view section) {
        std::string letters(section);
        std::sort(letters.begin(), letters.end());
        const bool sameFirst = !text.empty() && section.front() == text.front();
        return (letters == sortedText ? 0 : 2) + (sameFirst ? 0 : 1);
    };
    struct Candidate {
        std::size_t edits;
        int rank;
        std::string_view section;
    };
    std::vector<Candidate> candidates;
    for (std::string_view section : Sections())
        if (const std::size_t edits = Edits(text, section); edits <= kFarthest)
            candidates.push_back({edits, rank(section), section});
    if (const std::size_t edits = Edits(text, kDxSection); edits <= kFarthest)
        candidates.push_back({edits, rank(kDxSection), kDxSection});
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.edits != b.edits ? a.edits < b.edits : a.rank < b.rank;
    });
    // Two edits away only when nothing is one edit away: a long list of far
    // sections helps nobody at the key.
    const std::size_t farthest =
        !candidates.empty() && candidates.front().edits < kFarthest ? kFarthest - 1 : kFarthest;
    for (const Candidate& candidate : candidates)
        if (candidate.edits <= farthest) add(candidate.section);
    return nearest;
}

TypedCall ReadTypedCall(std::string_view typed, bool whole) {
    TypedCall reading;
    bool digit = false;
    bool any = false;
    // Spaces after the call are the box's; one inside is no call's.
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    for (char c : typed) {
        any = true;
        const char upper = static_cast<char>(UpperCase850(static_cast<std::uint8_t>(c)));
        if (upper >= '0' && upper <= '9') {
            digit = true;
        } else if ((upper < 'A' || upper > 'Z') && upper != '/') {
            reading.verdict = TypedCall::Verdict::badCharacter;
            reading.character = c;
            return reading;
        }
    }
    if (whole && any && !digit) reading.verdict = TypedCall::Verdict::noDigit;
    return reading;
}

}  // namespace qx::fd
