// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/band_modes_held.h"

#include "report/band_mode_search.h"

namespace qx {

BandModesHeld::BandModesHeld(const ListBox& contacts, const ListBox& bandModes)
    : words_((static_cast<std::size_t>(bandModes.ListCount()) + 63) / 64),
      bits_(static_cast<std::size_t>(contacts.ListCount()) * words_) {
    std::vector<BandModeSearch> searches;
    for (int m = 0; m < bandModes.ListCount(); ++m)
        searches.emplace_back(std::string(bandModes.List(m)));
    for (int c = 0; c < contacts.ListCount(); ++c) {
        const std::string_view line = contacts.List(c);
        std::uint64_t* row = &bits_[static_cast<std::size_t>(c) * words_];
        for (std::size_t m = 0; m < searches.size(); ++m)
            if (searches[m].In(line) != 0) row[m / 64] |= std::uint64_t{1} << (m % 64);
    }
}

}  // namespace qx
