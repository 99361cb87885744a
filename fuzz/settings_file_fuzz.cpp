// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on any bytes: it reaches every laptop of a club with the
// station folder, so its reader is fed what any of them could write. A
// broken rule aborts, which libFuzzer reports with the input.
//   - reading never throws;
//   - a fault is one line with no control character, so what the file holds
//     never reaches the terminal raw;
//   - settings taken without a fault are ones their keys allow, and the
//     printer is never a file;
//   - a CW message taken sends nothing but Morse signs, whatever the Call
//     box holds, and a voice message names a file below the station folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/keyer/morse.h"
#include "app/settings.h"
#include "app/settings_allowed.h"
#include "fuzz/require.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qx::Settings settings;
    std::optional<std::string> fault;
    try {
        fault = qx::ReadSettingsFile(text, std::string(qx::kSettingsFileName), settings);
    } catch (...) {
        Require(false, "reading never throws");
    }
    if (fault) {
        for (const char c : *fault) {
            const auto byte = static_cast<unsigned char>(c);
            Require(byte >= 0x20 && byte != 0x7F, "a fault holds no control character");
        }
        return 0;
    }
    const qx::MessageFields hostile{.myCall =
                                        "W1AW\x1b"
                                        "4",
                                    .call = std::string(text.substr(0, 16)),
                                    .stationClass = "3A",
                                    .section = "CT",
                                    .operatorCall = ""};
    for (const std::string& message : settings.messages.cw) {
        Require(!qx::MessageFault(message), "a message taken is one that can be sent");
        for (const char c : qx::FilledMessage(message, hostile))
            Require(qx::HasMorseSign(c), "what is sent holds Morse signs alone");
    }
    for (const std::string& file : settings.messages.voice)
        Require(file.empty() || (file[0] != '/' && !qx::VoiceFileFault(file)),
                "a voice message names a file below the station folder");
    if (!settings.printer.empty()) {
        Require(qx::IsPrinterChoice(settings.printer), "the printer is one the key allows");
        Require(qx::IsSharedPrinterChoice(settings.printer), "the file's printer is not a file");
    }
    return 0;
}
