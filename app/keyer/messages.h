// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages of the function keys F1-F8: a CW text with fields filled at
// sending time, and a WAV file for the phone modes. A fresh station's are the
// Field Day ones; the settings file's [messages] and [voice] replace them key
// by key.
//
// Fields in a CW text, in braces: {MYCALL} the station's call (the GOTA call
// at the GOTA station), {CALL} the call in the Call box, {CLASS} and
// {SECTION} the station's, {OPERATOR} the operator's call (empty while no
// operator is known). A text is checked once, as the settings are read: every
// field known, every character one Morse has a sign for.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

inline constexpr int kMessageKeys = 8;  // F1 to F8

struct KeyerMessages {
    std::array<std::string, kMessageKeys> cw{
        "CQ FD {MYCALL} {MYCALL} FD",  // F1 CQ
        "{CLASS} {SECTION}",           // F2 the exchange
        "TU {MYCALL} FD",              // F3 TU
        "{MYCALL}",                    // F4 the own call
        "AGN",                         // F5
        "{CALL} {CLASS} {SECTION}",    // F6 the call and the exchange
        "?",                           // F7
        "QRZ",                         // F8
    };
    // File names relative to the station folder; empty: the key has no voice message.
    std::array<std::string, kMessageKeys> voice{};
};

struct MessageFields {
    std::string myCall;
    std::string call;
    std::string stationClass;
    std::string section;
    std::string operatorCall;
};

inline constexpr std::string_view kFieldWords = "{MYCALL}, {CALL}, {CLASS}, {SECTION}, {OPERATOR}";

// What is wrong with a CW text as written (an unknown field, a brace left
// open, a character Morse has no sign for) and what is allowed, or nothing.
std::optional<std::string> MessageFault(std::string_view text);

// The text of a checked message with its fields filled, in capitals. What a
// field holds is cut to the characters Morse has a sign for, so the Call box
// can never put a keyer's command (cwdaemon's Escape) into what is sent.
std::string FilledMessage(std::string_view text, const MessageFields& fields);

// What a [voice] entry may name: a file below the station folder, without
// ".." or control characters; what is wrong with it, or nothing.
std::optional<std::string> VoiceFileFault(std::string_view name);

}  // namespace qx
