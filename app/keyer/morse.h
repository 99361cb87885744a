// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Morse signs the keyer sends: the letters (either case), the digits and
// the punctuation of the international code (. , ? ' / ( ) : ; = + - " @),
// and the space between words. Every keyer (cwdaemon, a radio's own through
// Hamlib) has a sign for each of them.
#include <string>
#include <string_view>

namespace qx {

bool HasMorseSign(char c);
// The characters with a sign, as the refusals name them.
inline constexpr std::string_view kMorseWords =
    "letters, digits, space and . , ? ' / ( ) : ; = + - \" @";

// How long the text takes to send, in dit lengths (a dah is three, the gap
// between signs one, between letters three, between words seven): at W WPM a
// dit is 1.2 / W seconds. Characters without a sign count as nothing.
int MorseUnits(std::string_view text);

}  // namespace qx
