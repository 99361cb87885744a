// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/band_mode_contacts.h"

#include "platform/text/text.h"
#include "report/band_mode_search.h"

namespace qx {

BandModeContacts::BandModeContacts(const ListBox& contacts, const ListBox& bandModes)
    : holding_(static_cast<std::size_t>(bandModes.ListCount())) {
    std::vector<BandModeSearch> searches;
    for (int m = 0; m < bandModes.ListCount(); ++m)
        searches.emplace_back(std::string(bandModes.List(m)));
    const int count = contacts.ListCount();
    for (int c = 0; c < count; ++c) {
        if (c + static_cast<int>(kPrefetchAhead) < count)
            PrefetchText(contacts.List(c + static_cast<int>(kPrefetchAhead)));
        const std::string_view line = contacts.List(c);
        for (std::size_t m = 0; m < searches.size(); ++m)
            if (searches[m].In(line) != 0) holding_[m].push_back(c);
    }
}

}  // namespace qx
