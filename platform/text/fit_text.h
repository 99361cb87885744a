// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting a one-line text into a number of columns with a sign where it was
// cut: a text that fits stays whole; one that does not loses characters on
// purpose and shows `kCutMark` where they were. One character a column (code
// page 850).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

inline constexpr char kCutMark = '~';

// The text, or its first width-1 characters and the mark.
std::string FitEnd(std::string_view text, std::size_t width);
// The text, or its head (two thirds of the width) and its tail with the mark
// between them: a name whose end tells it apart (a port, a path) keeps its end.
std::string FitMiddle(std::string_view text, std::size_t width);
// "a, b, c", or as many items as fit with " +N more" for the rest (never
// fewer than one, itself cut with the mark when it alone is too long).
std::string JoinWithin(const std::vector<std::string>& items, std::size_t width,
                       std::string_view separator = ", ");

}  // namespace qx
