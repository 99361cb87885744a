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
// A printer the settings file may name: every laptop of a club receives the
// file, so it names a CUPS destination or a device, never a file to append to.
bool IsSharedPrinterChoice(std::string_view text);
// The radio's settings (app/rig/rig_choice.cpp).
bool IsRigAddress(std::string_view text);
bool IsRigModel(std::string_view digits);
bool IsRigPort(std::string_view text);
bool IsRigSpeed(std::string_view digits);
bool IsWsjtxAddress(std::string_view text);
// The keyer's settings (app/settings.cpp).
bool IsKeyerChoice(std::string_view text);
bool IsKeyerSpeed(std::string_view digits);
bool IsSoundDevice(std::string_view text);
bool IsOperatorCallText(std::string_view text);

inline constexpr Allowed kAnyText{"any text", AnyText};
inline constexpr Allowed kTrueOrFalse{"true or false", AnyText};
inline constexpr Allowed kAnyNumber{"a whole number", AnyText};
inline constexpr Allowed kPrinterChoice{
    "cups: (the default destination), cups:QUEUE (a CUPS queue name: no spaces, slashes or #) "
    "or the path of a device or file",
    IsPrinterChoice};

inline constexpr std::string_view kSharedPrinterWords =
    "in the settings file the printer is cups:, cups:QUEUE or a device under /dev/ (the file "
    "reaches every laptop of the club); a file stands in for the printer only with --printer";
inline constexpr Allowed kSharedPrinterChoice{kSharedPrinterWords, IsSharedPrinterChoice};

inline constexpr Allowed kRigAddress{
    "HOST or HOST:PORT (a host name or address, [IPv6] in brackets; PORT 1 to 65535)",
    IsRigAddress};
inline constexpr Allowed kRigModel{"a radio model Hamlib knows (rigctl --list lists them)",
                                   IsRigModel};
inline constexpr Allowed kRigPort{"a device path or HOST:PORT, without control characters",
                                  IsRigPort};
inline constexpr Allowed kRigSpeed{"a serial speed from 1 to 4000000 baud", IsRigSpeed};
inline constexpr Allowed kWsjtxAddress{
    "PORT, ADDR or ADDR:PORT: an IPv4 address (127.0.0.1 when left out) and a port from 0 to "
    "65535 (2237 when left out)",
    IsWsjtxAddress};
inline constexpr Allowed kKeyerChoice{
    "rig (the radio of --rig or --rig-model, through Hamlib), cwdaemon (at 127.0.0.1:6789) or "
    "cwdaemon:HOST:PORT",
    IsKeyerChoice};
inline constexpr Allowed kKeyerSpeed{"a speed from 4 to 60 WPM", IsKeyerSpeed};
inline constexpr Allowed kSoundDevice{
    "an ALSA device name (aplay -L lists them), without control characters", IsSoundDevice};

inline constexpr Allowed kOperatorCall{
    "a call sign of at most 9 letters, digits and /, with a letter and a digit",
    IsOperatorCallText};

}  // namespace qx
