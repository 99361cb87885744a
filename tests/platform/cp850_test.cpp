// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cstring>
#include <string>
#include <vector>

namespace qx {
namespace {

// The C library's own conversion of one code page 850 byte, or -1.
long IconvCodePoint(iconv_t cd, std::uint8_t byte) {
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return -1;
    if (sizeof out - outLeft != 4) return -1;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<long>(out[3]) << 24;
}

class Cp850Reference : public ::testing::Test {
protected:
    void SetUp() override {
        cd_ = iconv_open("UTF-32LE", "CP850");
        if (cd_ == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP850 converter";
    }
    void TearDown() override {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

TEST_F(Cp850Reference, TableAgreesWithIconvBothWays) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t u = Cp850ToUnicode(byte);
        if (b < 32 || b == 127) {
            EXPECT_EQ(u, static_cast<char32_t>(b)) << "control byte " << b;
        }
        EXPECT_EQ(static_cast<long>(u), IconvCodePoint(cd_, byte)) << "byte " << b;
        EXPECT_EQ(UnicodeToCp850(u), b) << "byte " << b;
    }
}

TEST_F(Cp850Reference, UpperCaseFollowsTheUnicodePartnersWithTheNamedExceptions) {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale for towupper";
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t u = static_cast<char32_t>(IconvCodePoint(cd_, byte));
        const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(u), utf8));
        int expected = b;
        if (u == U'ð' || u == U'ı') {
            expected = b;  // left as they are although the code page has Ð and I
        } else if (u == U'ÿ') {
            expected = 'Y';
        } else if (u == U'ª') {
            expected = 'A';
        } else if (u == U'º') {
            expected = 'O';
        } else if (upper != u && UnicodeToCp850(upper) >= 0) {
            expected = UnicodeToCp850(upper);
        }
        EXPECT_EQ(UpperCase850(byte), expected) << "byte " << b;
    }
    freelocale(utf8);
}

TEST(Cp850, UpperCaseTableOfTheCodePageLetters) {
    const std::vector<std::pair<int, int>> pairs = {
        {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
        {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
        {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
        {0x97, 0xEB}, {0x98, 'Y'},  {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0},
        {0xA3, 0xE9}, {0xA4, 0xA5}, {0xC6, 0xC7}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
        {0xA6, 'A'},  {0xA7, 'O'},  {0xD0, 0xD0}, {0xD5, 0xD5}, {0xE1, 0xE1}, {0xE6, 0xE6},
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'{', '{'},   {'`', '`'},   {0x9A, 0x9A},
    };
    for (const auto& [from, to] : pairs) {
        EXPECT_EQ(UpperCase850(static_cast<std::uint8_t>(from)), to) << "byte " << from;
    }
}

TEST(Cp850, UpperCaseOfATextKeepsItsLength) {
    EXPECT_EQ(UpperCase850("w1aw 3a \x82t\x82 \x98"), "W1AW 3A \x90T\x90 Y");
    EXPECT_EQ(UpperCase850(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(UpperCase850(""), "");
}

TEST(Cp850, CodePointsOutsideTheCodePageHaveNoByte) {
    for (const char32_t u :
         {U'€', U'Ÿ', U'\u0080', U'\u009F', U'Ω', U'\U0001F600', char32_t{0x110000}}) {
        EXPECT_EQ(UnicodeToCp850(u), -1) << static_cast<long>(u);
    }
    int mapped = 0;
    for (char32_t u = 0; u < 0x30000; ++u) mapped += UnicodeToCp850(u) >= 0;
    EXPECT_EQ(mapped, 256);
}

TEST(Cp850, Utf8RoundTripOfEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp850ToUtf8(all);
    int refused = -1;
    EXPECT_EQ(Utf8ToCp850(utf8, &refused), all);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(Cp850ToUtf8("\x82\xC9z"), "\xC3\xA9\xE2\x95\x94z");
}

struct RefusedCase {
    std::string utf8;
    std::string cp850;
    int refused;
};

TEST(Cp850, Utf8ToCp850DropsAndCountsWhatItCannotTake) {
    const std::vector<RefusedCase> cases = {
        {"x\xE2\x82\xACz", "xz", 1},      // euro sign: no byte
        {"\xC3\xA9", "\x82", 0},          // e acute
        {"\xFFz", "z", 1},                // never a lead byte
        {"\xE2\x82z", "z", 1},            // cut short: one fault
        {"\xE2\x82", "", 1},              // cut short at the end
        {"\x80z", "z", 1},                // stray continuation byte
        {"\xC0\xAF", "", 2},              // overlong '/'
        {"\xED\xA0\x80", "", 3},          // surrogate
        {"\xF0\x9F\x98\x80", "", 1},      // emoji: valid, no byte
        {"\xF4\x90\x80\x80", "", 4},      // beyond U+10FFFF
        {"\xC2\x85", "", 1},              // C1 control
        {"\x1B[A\x7F", "\x1B[A\x7F", 0},  // control characters pass
    };
    for (const auto& c : cases) {
        int refused = -1;
        EXPECT_EQ(Utf8ToCp850(c.utf8, &refused), c.cp850) << testing::PrintToString(c.utf8);
        EXPECT_EQ(refused, c.refused) << testing::PrintToString(c.utf8);
    }
    EXPECT_EQ(Utf8ToCp850("\xE2\x82\xAC\xC3\xBC"), "\x81");
}

// A folder's name is the file system's bytes: UTF-8 where they are well-formed
// UTF-8, else the code page's.
TEST(Cp850, AFileNameIsItsUtf8WhereItIsWellFormed) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"tent-2", "tent-2"},
        {"zelt-\xC3\xA4", "zelt-\xC3\xA4"},  // zelt-ä in UTF-8
        {"h\x81tte", "h\xC3\xBCtte"},        // hütte in code page 850
        {"\xE2\x82\xAC-\xF0\x9F\x93\xBB",
         "\xE2\x82\xAC-\xF0\x9F\x93\xBB"},             // none in the code page
        {"\xC3", "\xE2\x94\x9C"},                      // a sequence cut short
        {"\xED\xA0\x80", "\xC3\x9D\xC3\xA1\xC3\x87"},  // a surrogate, not UTF-8
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameToUtf8(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace qx
