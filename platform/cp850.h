#pragma once
// Code page 850, the program's 8-bit character set: the upper-case rule and
// the table to and from Unicode used at the terminal edge.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// The upper-case rule: a-z to A-Z; the lower-case letters above 127 to their
// code page 850 partners; eth (0xD0) and dotless i (0xD5) unchanged; y
// diaeresis, feminine and masculine ordinal to Y, A and O; all else unchanged.
std::uint8_t UpperCase850(std::uint8_t byte);
std::string UpperCase850(std::string_view text);

// The Unicode code point of a code page 850 byte. Bytes 0-31 and 127 map to
// themselves (control characters).
char32_t Cp850ToUnicode(std::uint8_t byte);
// The code page 850 byte for a code point, or -1 when the code page has none.
int UnicodeToCp850(char32_t codePoint);

// UTF-8 text of code page 850 bytes, and back (-1 bytes dropped on the way back
// are reported through `refused` when it is given).
std::string Cp850ToUtf8(std::string_view cp850);
std::string Utf8ToCp850(std::string_view utf8, int* refused = nullptr);

}  // namespace qx
