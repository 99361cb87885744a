// SPDX-License-Identifier: GPL-3.0-or-later
// A voice message's WAV file on any bytes: the file is named by the settings
// file every laptop of a club receives, and lies in a folder Syncthing
// replicates. A broken rule aborts, which libFuzzer reports with the input.
//   - reading never throws and never reads past the bytes;
//   - a sound taken has one or two channels, 8 to 48 kHz, 8 or 16 bits, and
//     whole frames no more than the bytes there are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/keyer/wav_file.h"
#include "fuzz/require.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto parsed = qx::ParseWav(bytes);
        if (const auto* sound = std::get_if<qx::WavSound>(&parsed)) {
            Require(sound->channels == 1 || sound->channels == 2, "one or two channels");
            Require(sound->rate >= 8000 && sound->rate <= 48000, "8 to 48 kHz");
            Require(sound->bitsPerSample == 8 || sound->bitsPerSample == 16, "8 or 16 bits");
            const std::size_t frame =
                static_cast<std::size_t>(sound->channels * sound->bitsPerSample / 8);
            Require(sound->samples.size() % frame == 0, "whole frames");
            Require(sound->samples.size() <= size, "no more samples than bytes");
        }
    } catch (...) {
        Require(false, "reading never throws");
    }
    return 0;
}
