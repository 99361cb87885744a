// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/band_mode_search.h"

#include <cstring>

namespace qx {
namespace {

// How common a byte is in contact lines: blanks, then digits and the time
// stamp's punctuation, then capitals; anything else (the "m" of a band) is
// rare. The search scans for the name's rarest byte and compares the whole
// name only where it stands.
int Commonness(unsigned char c) {
    if (c == ' ') return 3;
    if ((c >= '0' && c <= '9') || c == ':' || c == '-' || c == '.') return 2;
    if (c >= 'A' && c <= 'Z') return 1;
    return 0;
}

}  // namespace

BandModeSearch::BandModeSearch(std::string name) : name_(std::move(name)) {
    for (std::size_t i = 1; i < name_.size(); ++i)
        if (Commonness(static_cast<unsigned char>(name_[i])) <
            Commonness(static_cast<unsigned char>(name_[anchor_])))
            anchor_ = i;
}

std::size_t BandModeSearch::In(std::string_view line) const {
    const std::size_t n = name_.size();
    if (n == 0) return 1;
    if (line.size() < n) return 0;
    const char* const base = line.data();
    const char* const last =
        base + (line.size() - n) + anchor_;  // the last place the anchor can stand
    for (const char* p = base + anchor_; p <= last; ++p) {
        p = static_cast<const char*>(
            std::memchr(p, name_[anchor_], static_cast<std::size_t>(last - p) + 1));
        if (!p) return 0;
        const char* start = p - anchor_;
        if (std::memcmp(start, name_.data(), n) == 0)
            return static_cast<std::size_t>(start - base) + 1;
    }
    return 0;
}

}  // namespace qx
