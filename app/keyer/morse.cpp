// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/morse.h"

#include <array>
#include <utility>

namespace qx {
namespace {

// The international code, as dots and dashes.
constexpr std::array<std::pair<char, std::string_view>, 50> kSigns{{
    {'A', ".-"},    {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},
    {'F', "..-."},  {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},
    {'K', "-.-"},   {'L', ".-.."},   {'M', "--"},     {'N', "-."},     {'O', "---"},
    {'P', ".--."},  {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},    {'T', "-"},
    {'U', "..-"},   {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},   {'Y', "-.--"},
    {'Z', "--.."},  {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"}, {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},
    {'9', "----."}, {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'\'', ".----."},
    {'/', "-..-."}, {'(', "-.--."},  {')', "-.--.-"}, {':', "---..."}, {';', "-.-.-."},
    {'=', "-...-"}, {'+', ".-.-."},  {'-', "-....-"}, {'"', ".-..-."}, {'@', ".--.-."},
}};

// Finds a character's sign in the table and measures texts by it. An empty result means that the
// character has no sign: HasMorseSign then says false, and MorseUnits gives it no time. The space
// is not in the table, so both treat it before they ask here.
std::string_view SignOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& [letter, sign] : kSigns)
        if (letter == c) return sign;
    return {};
}

}  // namespace

bool HasMorseSign(char c) { return c == ' ' || !SignOf(c).empty(); }

int MorseUnits(std::string_view text) {
    int units = 0;
    bool afterSign = false;
    for (const char c : text) {
        if (c == ' ') {
            // Only the first space after a sign counts, so leading and repeated spaces add
            // nothing, while a trailing one still adds its seven.
            if (afterSign) units += 7;
            afterSign = false;
            continue;
        }
        const std::string_view sign = SignOf(c);
        if (sign.empty()) continue;
        // The gap is added before the next sign, never after the last: "EE T" makes 1 + (3 + 1) +
        // 7 + 3 = 15 units.
        if (afterSign) units += 3;
        for (std::size_t i = 0; i < sign.size(); ++i)
            units += (sign[i] == '-' ? 3 : 1) + (i ? 1 : 0);
        afterSign = true;
    }
    return units;
}

}  // namespace qx
