// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes each screen byte goes out as, for a UTF-8 locale, a Latin-1 one
// and the C locale, with and without the terminal's line-drawing set.
#include "platform/terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace qx {
namespace {

// The encoders of three locales; the UTF-8 one marks what it was given.
std::optional<std::string> Utf8(char32_t c) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "<U+%04X>", static_cast<unsigned>(c));
    return std::string(mark);
}
std::optional<std::string> Latin1(char32_t c) {
    if (c < 0x20 || c > 0xFF || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    return std::string(1, static_cast<char>(c));
}
std::optional<std::string> Ascii(char32_t c) {
    if (c < 0x20 || c >= 0x7F) return std::nullopt;
    return std::string(1, static_cast<char>(c));
}

const LineDrawingSet kXterm{"\x1b(0", "\x1b(B",
                            "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"};
const LineDrawingSet kNone{};

TEST(GlyphSet, EachLocaleGetsWhatItsTerminalShows) {
    struct Case {
        const char* what;
        bool utf8;
        LocaleEncoder encode;
        const LineDrawingSet& lines;
        std::uint8_t byte;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8: a letter", true, Utf8, kNone, 'W', "<U+0057>"},
        {"UTF-8: the horizontal line", true, Utf8, kNone, 0xC4, "<U+2500>"},
        {"UTF-8: e acute", true, Utf8, kNone, 0x82, "<U+00E9>"},
        {"C: a letter", false, Ascii, kXterm, 'W', "W"},
        {"C: the horizontal line from the set", false, Ascii, kXterm, 0xC4, "\x1b(0q\x1b(B"},
        {"C: a double corner as a single one", false, Ascii, kXterm, 0xC9, "\x1b(0l\x1b(B"},
        {"C: the light shade", false, Ascii, kXterm, 0xB0, "\x1b(0a\x1b(B"},
        {"C: the small square the set lacks", false, Ascii, kXterm, 0xFE, "#"},
        {"C: no set, a corner", false, Ascii, kNone, 0xDA, "+"},
        {"C: no set, the vertical line", false, Ascii, kNone, 0xB3, "|"},
        {"C: e acute without its accent", false, Ascii, kXterm, 0x82, "e"},
        {"C: U umlaut", false, Ascii, kXterm, 0x9A, "U"},
        {"C: the pound sign", false, Ascii, kXterm, 0x9C, "?"},
        {"C: a control picture", false, Ascii, kXterm, 0x01, "?"},
        {"Latin-1: e acute as its byte", false, Latin1, kXterm, 0x82, "\xe9"},
        {"Latin-1: the line still from the set", false, Latin1, kXterm, 0xCD, "\x1b(0q\x1b(B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphBytes(c.utf8, c.encode, c.lines)[c.byte], c.bytes) << c.what;
}

TEST(GlyphSet, OutsideUtf8NoByteOfUtf8GoesOut) {
    for (const LineDrawingSet* lines : {&kXterm, &kNone}) {
        const auto bytes = GlyphBytes(false, Ascii, *lines);
        for (int b = 0; b < 256; ++b) {
            ASSERT_FALSE(bytes[b].empty()) << b;
            for (const char c : bytes[b]) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << b;
        }
    }
}

}  // namespace
}  // namespace qx
