// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/band_modes.h"

#include <algorithm>
#include <utility>

#include "core/band_plan.h"

namespace qx {

const std::vector<std::string>& BandModeTable() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        for (const PlanBand& band : kBandPlan)
            for (const LogMode& mode : kLogModes)
                t.push_back(std::string(band.name) + " " + std::string(mode.name));
        return t;
    }();
    return table;
}

std::optional<std::size_t> FindBandModeIndex(std::string_view name) {
    // Every entry's band/mode is looked up: a sorted copy, searched.
    using Entry = std::pair<std::string_view, std::size_t>;
    static const std::vector<Entry> sorted = [] {
        std::vector<Entry> table;
        for (std::size_t i = 0; i < BandModeTable().size(); ++i)
            table.emplace_back(BandModeTable()[i], i);
        std::sort(table.begin(), table.end());
        return table;
    }();
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), name,
                         [](const Entry& a, std::string_view b) { return a.first < b; });
    if (found == sorted.end() || found->first != name) return std::nullopt;
    return found->second;
}

}  // namespace qx
