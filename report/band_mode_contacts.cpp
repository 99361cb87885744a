// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/band_mode_contacts.h"

#include "platform/text/text.h"
#include "report/band_mode_search.h"

namespace qx {

BandModeContacts::BandModeContacts(const ItemSource& contacts, const ItemSource& bandModes)
    : holding_(static_cast<std::size_t>(bandModes.Count())) {
    std::vector<BandModeSearch> searches;
    for (int m = 0; m < bandModes.Count(); ++m)
        searches.emplace_back(std::string(bandModes.Item(m)));
    const int count = contacts.Count();
    for (int c = 0; c < count; ++c) {
        if (c + static_cast<int>(kPrefetchAhead) < count)
            PrefetchText(contacts.Item(c + static_cast<int>(kPrefetchAhead)));
        const std::string_view line = contacts.Item(c);
        for (std::size_t m = 0; m < searches.size(); ++m)
            if (searches[m].In(line) != 0) holding_[m].push_back(c);
    }
}

}  // namespace qx
