// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a contact line holds a band/mode name, anywhere in the line and
// with letter case counting, fast enough for one search per contact and
// band/mode (44 per contact).
#include <string>
#include <string_view>

namespace qx {

class BandModeSearch {
public:
    explicit BandModeSearch(std::string name);
    // The 1-based position of the first occurrence of the name in the line,
    // or 0; an empty name is found at position 1.
    std::size_t In(std::string_view line) const;

private:
    std::string name_;
    std::size_t anchor_ = 0;  // index in the name of the byte scanned for
};

}  // namespace qx
