// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sections.h"

#include <algorithm>
#include <utility>

#include "platform/text/cp850.h"

namespace qx::fd {

// Reads and packs the exchange a contact carries. ParseExchange drops the spaces, raises the
// letters and cuts the text after its first letter. Exchange::Of then checks the class with
// IsFieldDayClass and finds the section through SectionIndex, a binary search over a sorted copy
// of this list. An Exchange keeps the section's place in the list instead of its text, and
// Exchange::Section() turns that place back into the abbreviation, so a stored place has a meaning
// only together with the order of this list.
const std::vector<std::string_view>& Sections() {
    static const std::vector<std::string_view> sections = {
        // Atlantic
        "DE",
        "EPA",
        "MDC",
        "NNY",
        "SNJ",
        "WNY",
        "WPA",
        // Central
        "IL",
        "IN",
        "WI",
        // Dakota
        "MN",
        "ND",
        "SD",
        // Delta
        "AR",
        "LA",
        "MS",
        "TN",
        // Great Lakes
        "KY",
        "MI",
        "OH",
        // Hudson
        "ENY",
        "NLI",
        "NNJ",
        // Midwest
        "IA",
        "KS",
        "MO",
        "NE",
        // New England
        "CT",
        "EMA",
        "ME",
        "NH",
        "RI",
        "VT",
        "WMA",
        // Northwestern
        "AK",
        "EWA",
        "ID",
        "MT",
        "OR",
        "WWA",
        // Pacific
        "EB",
        "NV",
        "PAC",
        "SCV",
        "SF",
        "SJV",
        "SV",
        // Roanoke
        "NC",
        "SC",
        "VA",
        "WV",
        // Rocky Mountain
        "CO",
        "NM",
        "UT",
        "WY",
        // Southeastern
        "AL",
        "GA",
        "NFL",
        "PR",
        "SFL",
        "VI",
        "WCF",
        // Southwestern
        "AZ",
        "LAX",
        "ORG",
        "SB",
        "SDG",
        // West Gulf
        "NTX",
        "OK",
        "STX",
        "WTX",
        // RAC
        "AB",
        "BC",
        "GH",
        "MB",
        "NB",
        "NL",
        "NS",
        "ONE",
        "ONN",
        "ONS",
        "PE",
        "QC",
        "SK",
        "TER",
    };
    return sections;
}

namespace {

// The place of `abbreviation` in `Sections()`, or nothing.
std::optional<std::size_t> SectionIndex(std::string_view abbreviation) {
    // Every contact's exchange is looked up: a sorted copy, searched.
    using Entry = std::pair<std::string_view, std::size_t>;
    // Built on the first call and kept. Each abbreviation carries its place in Sections(), since
    // sorting moves it away from there.
    static const std::vector<Entry> sorted = [] {
        std::vector<Entry> all;
        for (std::size_t i = 0; i < Sections().size(); ++i) all.emplace_back(Sections()[i], i);
        std::sort(all.begin(), all.end());
        return all;
    }();
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), abbreviation,
                         [](const Entry& a, std::string_view b) { return a.first < b; });
    // lower_bound gives the first entry not below the text, which need not be equal: "CA" lands on
    // "CO", and "ZZ" runs past the end.
    if (found == sorted.end() || found->first != abbreviation) return std::nullopt;
    return found->second;
}

}  // namespace

bool IsSection(std::string_view abbreviation) { return SectionIndex(abbreviation).has_value(); }

bool IsFieldDayClass(std::string_view fieldDayClass) {
    // Two characters at least, so that the count before the letter is not empty; "A", "0A" and
    // "03A" are refused.
    if (fieldDayClass.size() < 2 || fieldDayClass.front() == '0') return false;
    const char category = fieldDayClass.back();
    if (category < 'A' || category > 'F') return false;
    const std::string_view count = fieldDayClass.substr(0, fieldDayClass.size() - 1);
    return std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Exchange> Exchange::Of(std::string_view fieldDayClass, std::string_view section) {
    // The length must be checked before the copy below, as class_ has room for kMaxClassLength
    // characters: "1234567A" just fits.
    if (!IsFieldDayClass(fieldDayClass) || fieldDayClass.size() > kMaxClassLength)
        return std::nullopt;
    Exchange exchange;
    std::copy(fieldDayClass.begin(), fieldDayClass.end(), exchange.class_.begin());
    exchange.classLength_ = static_cast<std::uint8_t>(fieldDayClass.size());
    // For DX, section_ keeps its initial kDx.
    if (section != kDxSection) {
        const auto index = SectionIndex(section);
        if (!index) return std::nullopt;
        // One byte holds the place, and 0xFF means DX, so the list must stay shorter than 256
        // entries.
        exchange.section_ = static_cast<std::uint8_t>(*index);
    }
    return exchange;
}

std::string_view Exchange::Section() const {
    return section_ == kDx ? kDxSection : Sections()[section_];
}

std::optional<Exchange> ParseExchange(std::string_view logged) {
    std::string packed;
    packed.reserve(logged.size());
    for (char c : logged)
        if (c != ' ') packed += static_cast<char>(UpperCase850(static_cast<std::uint8_t>(c)));
    // The class ends at its first letter.
    const auto letter =
        std::find_if(packed.begin(), packed.end(), [](char c) { return c < '0' || c > '9'; });
    if (letter == packed.end()) return std::nullopt;
    const std::string_view text(packed);
    // The letter belongs to the class, hence the 1 added: in "3ACT" it stands at 1, the class is
    // the first 2 characters, "3A", and "CT" is left as the section.
    const auto classLength = static_cast<std::size_t>(letter - packed.begin()) + 1;
    return Exchange::Of(text.substr(0, classLength), text.substr(classLength));
}

}  // namespace qx::fd
