// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which band/mode names every contact line holds (BandModeSearch's answer for
// each line and name), worked out in one pass over the lines, so that the
// report's pass per band/mode reads a line only to print it.
#include <cstdint>
#include <vector>

#include "platform/forms/list_box.h"

namespace qx {

class BandModesHeld {
public:
    // `contacts` and `bandModes` must not change while this is in use.
    BandModesHeld(const ListBox& contacts, const ListBox& bandModes);

    bool Holds(int contact, int bandMode) const {
        const std::size_t bit = static_cast<std::size_t>(bandMode);
        return (bits_[static_cast<std::size_t>(contact) * words_ + bit / 64] >> (bit % 64)) & 1;
    }

private:
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

}  // namespace qx
