// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared text helpers: number to text and back, trimming and cutting, all
// over 8-bit code page 850 strings. Pure functions.
#include <string>
#include <string_view>

namespace qx {

// The longest text a string, a text box or a log entry may hold.
inline constexpr std::size_t kMaxTextLength = 32767;

// Number to text as the classic BASIC STR$ gives it: one leading space for a
// value that is not negative, a minus sign otherwise. The value is rounded to
// N significant digits (N = 7 single, 15 double) and trailing zeros dropped.
// It is written in fixed notation, without a leading zero before the point and
// without a point on whole values (" 12", " .5", "-.25", " .0000001"), when it
// has at most N digits before the point and at most N places after it;
// otherwise as one digit, the point and the other digits when there are any,
// then "E" (single) or "D" (double), the exponent's sign and at least two
// digits (" 1E+07", " 1.234568E+07", " 1E-08", " 1D+15").
std::string SingleToText(float value);
std::string DoubleToText(double value);

// Text to number: the number at the start of the text after skipping spaces,
// tabs and line feeds: an optional sign, digits with an optional point, and an
// optional exponent after E or D (either case); a text without a number gives
// 0. Blanks inside the number end it ("1 2" is 1). A magnitude beyond double
// range gives infinity, one below it 0.
double TextToNumber(std::string_view text);

// Trimming removes the space character only; tabs and other bytes stay.
inline std::string_view TrimTrailingSpaces(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}
std::string_view TrimLeadingSpaces(std::string_view text);

// The texts one after another, `separator` between each two.
template <typename Texts>
std::string Joined(const Texts& texts, std::string_view separator = ", ") {
    std::string text;
    for (const auto& item : texts) {
        if (!text.empty()) text += separator;
        text += item;
    }
    return text;
}

// Whether `text` holds a control character: a byte below 0x20, or DEL.
inline bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// The first `n` bytes (the whole text when it is shorter).
inline std::string_view LeftOf(std::string_view text, std::size_t n) { return text.substr(0, n); }

// A hint that the first 128 bytes of `text` are read soon: a pass over texts
// that lie anywhere in memory asks for a few ahead, so that their fetches
// overlap instead of waiting one after the other.
inline void PrefetchText(std::string_view text) {
    if (text.empty()) return;
    __builtin_prefetch(text.data());
    if (text.size() > 64) __builtin_prefetch(text.data() + 64);
}
inline constexpr std::size_t kPrefetchAhead = 16;

// Decimal text of an integer without a leading space ("12", "-1").
std::string IntegerText(long long value);

}  // namespace qx
