// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 850, the program's 8-bit character set: the upper-case rule and
// the table to and from Unicode used at the terminal edge.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// The upper-case rule: a-z to A-Z; the lower-case letters above 127 to their
// code page 850 partners; eth (0xD0) and dotless i (0xD5) unchanged; y
// diaeresis, feminine and masculine ordinal to Y, A and O; all else unchanged.
namespace detail {
extern const std::array<std::uint8_t, 256> kUpperCase850;
}
// Inline: sorting, Find and the file list call it for every byte they compare.
inline std::uint8_t UpperCase850(std::uint8_t byte) { return detail::kUpperCase850[byte]; }
std::string UpperCase850(std::string_view text);

// The Unicode code point of a code page 850 byte. Bytes 0-31 and 127 map to
// themselves (control characters).
char32_t Cp850ToUnicode(std::uint8_t byte);
// The code page 850 byte for a code point, or -1 when the code page has none.
int UnicodeToCp850(char32_t codePoint);

// UTF-8 text of code page 850 bytes, and back. The way back drops each
// ill-formed sequence (counted once, however many bytes it spans) and each code
// point the code page has no byte for; `refused`, when given, is set to how
// many were dropped.
std::string Cp850ToUtf8(std::string_view cp850);
std::string Utf8ToCp850(std::string_view utf8, int* refused = nullptr);

bool IsWellFormedUtf8(std::string_view text);
// A file's or folder's name, the file system's bytes, as UTF-8: as they are
// where they are well-formed UTF-8 (as Linux names nearly always are), else
// read as code page 850.
std::string FileNameToUtf8(std::string_view name);

}  // namespace qx
