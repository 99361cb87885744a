#pragma once
// The collating order of sorted list boxes: byte by byte after the upper-case
// rule, so letter case does not count; a text that is the beginning of a
// longer one sorts first.
#include <string_view>

namespace qx {

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int Collate(std::string_view a, std::string_view b);

}  // namespace qx
