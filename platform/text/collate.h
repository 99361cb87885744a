// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collating order of sorted list boxes: byte by byte after the upper-case
// rule, so letter case does not count; a text that is the beginning of a
// longer one sorts first.
#include <cstdint>
#include <string_view>

#include "platform/text/cp850.h"

namespace qx {

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int Collate(std::string_view a, std::string_view b);

// The first 8 bytes of `text` after the upper-case rule packed into a number,
// the first byte highest, a shorter text padded with zero bytes. When the
// prefixes of two texts differ they order the texts as Collate does; when they
// are equal, CollateAfterPrefix does.
inline std::uint64_t CollationPrefix(std::string_view text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < text.size() ? UpperCase850(static_cast<std::uint8_t>(text[i])) : 0);
    return key;
}

// Collate(a, b) for texts with the same CollationPrefix, which looks only at
// what follows it: a text shorter than 8 bytes is then the other's beginning.
inline int CollateAfterPrefix(std::string_view a, std::string_view b) {
    if (a.size() < 8 || b.size() < 8)
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    return Collate(a.substr(8), b.substr(8));
}

}  // namespace qx
