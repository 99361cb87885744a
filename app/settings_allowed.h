// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which values a setting takes, in words for the messages and as a test. A
// value of the right type that the test refuses is a usage error naming the
// words.
#include <string_view>

namespace qx {

struct Allowed {
    std::string_view words;                // "cups:, cups:QUEUE or a device path"
    bool (*takes)(std::string_view text);  // the value as given (a number as its digits)
};

bool AnyText(std::string_view text);
bool IsPrinterChoice(std::string_view text);

inline constexpr Allowed kAnyText{"any text", AnyText};
inline constexpr Allowed kTrueOrFalse{"true or false", AnyText};
inline constexpr Allowed kAnyNumber{"a whole number", AnyText};
inline constexpr Allowed kPrinterChoice{
    "cups: (the default destination), cups:QUEUE (a CUPS queue name: no spaces, slashes or #) "
    "or the path of a device or file",
    IsPrinterChoice};

}  // namespace qx
