// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each screen byte (code page 850) goes out to the terminal as, in the
// terminal's locale. Under a UTF-8 locale: its Unicode character in UTF-8 (a
// character the terminal would not show in one cell is "?"). Under another
// (LANG=C on a Linux console, a Latin-1 locale): the character in the
// locale's own encoding where it has it; a line or block of the box drawing in
// the terminal's line-drawing set (its acsc capability, between smacs and
// rmacs) or else an ASCII stand-in ("+", "-", "|", "#"); a letter with an
// accent as the letter without; "?" for the rest. Pure: the locale and the
// terminal come in as arguments.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qx {

// The character a PC shows for a screen byte: code page 437's pictures for the
// control bytes, the house for 127, code page 850 for the rest.
char32_t ScreenCharacter(std::uint8_t byte);

// An ASCII character that stands in for `c`, or '?'.
char AsciiStandIn(char32_t c);

// The terminal's line-drawing set: smacs, rmacs and acsc as its description
// gives them (padding worked out); all empty when it has none.
struct LineDrawingSet {
    std::string enter;
    std::string exit;
    std::string pairs;  // acsc: pairs of a VT100 line-drawing character and the terminal's own
};

// The bytes of a character in the terminal's locale, when it has the
// character and shows it in one cell.
using LocaleEncoder = std::function<std::optional<std::string>(char32_t)>;

std::array<std::string, 256> GlyphBytes(bool utf8Locale, const LocaleEncoder& encode,
                                        const LineDrawingSet& lines);

}  // namespace qx
