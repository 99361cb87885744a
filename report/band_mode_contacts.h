// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For every band/mode name, the contact lines that hold it (BandModeSearch's
// answer), in list order, found in one pass over the lines: the report's pass
// per band/mode then reads a line only to print it, and knows which lines it
// will print next.
#include <vector>

#include "platform/forms/item_source.h"

namespace qx {

class BandModeContacts {
public:
    // `contacts` and `bandModes` must not change while this is in use.
    BandModeContacts(const ItemSource& contacts, const ItemSource& bandModes);

    // The indexes in `contacts` of the lines holding band/mode `bandMode`.
    const std::vector<int>& Holding(int bandMode) const {
        return holding_[static_cast<std::size_t>(bandMode)];
    }

private:
    std::vector<std::vector<int>> holding_;
};

}  // namespace qx
