// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/sections.h"

#include <algorithm>

#include "platform/text/cp850.h"

namespace qx::fd {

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

bool IsSection(std::string_view abbreviation) {
    // Every contact's exchange is looked up: a sorted copy, searched.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> all = Sections();
        std::sort(all.begin(), all.end());
        return all;
    }();
    return std::binary_search(sorted.begin(), sorted.end(), abbreviation);
}

bool IsFieldDayClass(std::string_view fieldDayClass) {
    if (fieldDayClass.size() < 2 || fieldDayClass.front() == '0') return false;
    const char category = fieldDayClass.back();
    if (category < 'A' || category > 'F') return false;
    const std::string_view count = fieldDayClass.substr(0, fieldDayClass.size() - 1);
    return std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Exchange> ParseExchange(std::string_view logged) {
    std::string packed;
    for (char c : UpperCase850(logged))
        if (c != ' ') packed += c;
    // The class ends at its first letter.
    const std::size_t letter = packed.find_first_not_of("0123456789");
    if (letter == std::string::npos) return std::nullopt;
    Exchange exchange{.fieldDayClass = packed.substr(0, letter + 1),
                      .section = packed.substr(letter + 1)};
    if (!IsFieldDayClass(exchange.fieldDayClass)) return std::nullopt;
    if (exchange.section != kDxSection && !IsSection(exchange.section)) return std::nullopt;
    return exchange;
}

}  // namespace qx::fd
