// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/glyph_set.h"

#include <string_view>
#include <utility>

#include "platform/text/cp850.h"

namespace qx {
namespace {

constexpr char32_t kControlPictures[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// The lines and blocks of the box drawing: each with its VT100 line-drawing
// character (0 when the set has none for it) and its ASCII stand-in. Double
// lines become single ones.
struct BoxPiece {
    char32_t c;
    char vt100;
    char ascii;
};
// clang-format off
constexpr BoxPiece kBoxPieces[] = {
    {U'\u2500', 'q', '-'}, {U'\u2550', 'q', '-'},
    {U'\u2502', 'x', '|'}, {U'\u2551', 'x', '|'},
    {U'\u250C', 'l', '+'}, {U'\u2552', 'l', '+'}, {U'\u2553', 'l', '+'}, {U'\u2554', 'l', '+'},
    {U'\u2510', 'k', '+'}, {U'\u2555', 'k', '+'}, {U'\u2556', 'k', '+'}, {U'\u2557', 'k', '+'},
    {U'\u2514', 'm', '+'}, {U'\u2558', 'm', '+'}, {U'\u2559', 'm', '+'}, {U'\u255A', 'm', '+'},
    {U'\u2518', 'j', '+'}, {U'\u255B', 'j', '+'}, {U'\u255C', 'j', '+'}, {U'\u255D', 'j', '+'},
    {U'\u251C', 't', '+'}, {U'\u255E', 't', '+'}, {U'\u255F', 't', '+'}, {U'\u2560', 't', '+'},
    {U'\u2524', 'u', '+'}, {U'\u2561', 'u', '+'}, {U'\u2562', 'u', '+'}, {U'\u2563', 'u', '+'},
    {U'\u252C', 'w', '+'}, {U'\u2564', 'w', '+'}, {U'\u2565', 'w', '+'}, {U'\u2566', 'w', '+'},
    {U'\u2534', 'v', '+'}, {U'\u2567', 'v', '+'}, {U'\u2568', 'v', '+'}, {U'\u2569', 'v', '+'},
    {U'\u253C', 'n', '+'}, {U'\u256A', 'n', '+'}, {U'\u256B', 'n', '+'}, {U'\u256C', 'n', '+'},
    {U'\u2588', '0', '#'}, {U'\u25A0', '0', '#'},
    {U'\u2591', 'a', '#'}, {U'\u2592', 'a', '#'}, {U'\u2593', 'a', '#'},
    {U'\u2580', 0, '#'}, {U'\u2584', 0, '#'}, {U'\u258C', 0, '#'}, {U'\u2590', 0, '#'},
};
// Other characters with an ASCII stand-in, beside the Latin-1 letters below.
constexpr std::pair<char32_t, char> kOtherStandIns[] = {
    {U'\u2191', '^'}, {U'\u2193', 'v'}, {U'\u2192', '>'}, {U'\u25BA', '>'},
    {U'\u2190', '<'}, {U'\u25C4', '<'}, {U'\u00A0', ' '}, {U'\u00AB', '<'},
    {U'\u00BB', '>'}, {U'\u00B7', '.'}, {U'\u2022', '.'},
};
// clang-format on

const BoxPiece* BoxPieceOf(char32_t c) {
    for (const BoxPiece& piece : kBoxPieces)
        if (piece.c == c) return &piece;
    return nullptr;
}

// The Latin-1 letters with accents, from U+00C0 on, as the letters without.
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";

// The terminal's character for a VT100 line-drawing character, or 0.
char TerminalLineCharacter(std::string_view pairs, char vt100) {
    if (vt100 == 0) return 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == vt100) return pairs[i + 1];
    return 0;
}

}  // namespace

char32_t ScreenCharacter(std::uint8_t byte) {
    if (byte < 32) return kControlPictures[byte];
    if (byte == 127) return U'\u2302';
    return Cp850ToUnicode(byte);
}

char AsciiStandIn(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    if (const BoxPiece* piece = BoxPieceOf(c)) return piece->ascii;
    if (c >= 0xC0 && c <= 0xFF) return kLatinBase[c - 0xC0];
    for (const auto& [other, standIn] : kOtherStandIns)
        if (other == c) return standIn;
    return '?';
}

std::array<std::string, 256> GlyphBytes(bool utf8Locale, const LocaleEncoder& encode,
                                        const LineDrawingSet& lines) {
    std::array<std::string, 256> bytes;
    const bool hasSet = !lines.enter.empty() && !lines.exit.empty();
    for (int b = 0; b < 256; ++b) {
        const char32_t c = ScreenCharacter(static_cast<std::uint8_t>(b));
        std::string& out = bytes[static_cast<std::size_t>(b)];
        if (auto encoded = encode(c)) {
            out = *encoded;
        } else if (utf8Locale) {
            out.assign(1, '?');
        } else if (const BoxPiece* piece = BoxPieceOf(c)) {
            const char own = hasSet ? TerminalLineCharacter(lines.pairs, piece->vt100) : 0;
            out = own != 0 ? lines.enter + own + lines.exit : std::string(1, piece->ascii);
        } else {
            out = std::string(1, AsciiStandIn(c));
        }
    }
    return bytes;
}

}  // namespace qx
