// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/cp850.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qx {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char32_t ToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

// The upper half sorted by code point, for the way back.
constexpr auto kByCodePoint = [] {
    std::array<std::pair<char16_t, std::uint8_t>, 128> pairs{};
    for (int i = 0; i < 128; ++i) pairs[i] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

constexpr int ToCp850(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    if (codePoint > 0xFFFF) return -1;
    const auto it = std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(),
                                     std::pair<char16_t, std::uint8_t>{char16_t(codePoint), 0});
    return it != kByCodePoint.end() && it->first == codePoint ? it->second : -1;
}

// Latin-1 pairs its small letters U+00E0-U+00FE with the capitals 0x20 below
// (U+00F7, the division sign, is no letter); eth keeps its form by the rule.
constexpr auto kUpper = [] {
    std::array<std::uint8_t, 256> upper{};
    for (int b = 0; b < 256; ++b) {
        const char32_t u = ToUnicode(static_cast<std::uint8_t>(b));
        int to = b;
        if (u >= U'a' && u <= U'z') {
            to = b - 0x20;
        } else if (u >= 0xE0 && u <= 0xFE && u != 0xF7 && u != 0xF0) {
            to = ToCp850(u - 0x20);
        } else if (u == 0xFF) {
            to = 'Y';
        } else if (u == 0xAA) {
            to = 'A';
        } else if (u == 0xBA) {
            to = 'O';
        }
        upper[b] = static_cast<std::uint8_t>(to < 0 ? b : to);
    }
    return upper;
}();

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// One code point from the front of `in`, advancing it; -1 for an ill-formed
// sequence, of which the longest valid-looking prefix is consumed (at least one
// byte), so a broken sequence counts once.
long DecodeUtf8(std::string_view& in) {
    const auto lead = static_cast<std::uint8_t>(in[0]);
    in.remove_prefix(1);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t u = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range, which rules out
                                           // overlong forms, surrogates and > U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, u = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, u = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, u = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
        if (in.empty()) return -1;
        const auto next = static_cast<std::uint8_t>(in[0]);
        if (next < low || next > high) return -1;
        u = (u << 6) | (next & 0x3F);
        in.remove_prefix(1);
    }
    return static_cast<long>(u);
}

}  // namespace

const std::array<std::uint8_t, 256> detail::kUpperCase850 = kUpper;

std::string UpperCase850(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kUpper[static_cast<std::uint8_t>(c)]);
    return out;
}

char32_t Cp850ToUnicode(std::uint8_t byte) { return ToUnicode(byte); }

int UnicodeToCp850(char32_t codePoint) { return ToCp850(codePoint); }

std::string Cp850ToUtf8(std::string_view cp850) {
    std::string out;
    out.reserve(cp850.size() * 2);
    for (const char c : cp850) AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::string Utf8ToCp850(std::string_view utf8, int* refused) {
    std::string out;
    out.reserve(utf8.size());
    int dropped = 0;
    while (!utf8.empty()) {
        const long u = DecodeUtf8(utf8);
        const int byte = u < 0 ? -1 : ToCp850(static_cast<char32_t>(u));
        if (byte < 0) {
            ++dropped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (refused != nullptr) *refused = dropped;
    return out;
}

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty())
        if (DecodeUtf8(text) < 0) return false;
    return true;
}

std::string FileNameToUtf8(std::string_view name) {
    return IsWellFormedUtf8(name) ? std::string(name) : Cp850ToUtf8(name);
}

}  // namespace qx
