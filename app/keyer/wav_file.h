// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A voice message's WAV file: RIFF WAVE with PCM samples of 8 or 16 bits,
// one or two channels, 8 to 48 kHz. The reader checks every length against
// the bytes there are; anything else is refused with the reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qx {

// A longer voice message is no Field Day message.
inline constexpr std::size_t kWavFileLimit = 32 * 1024 * 1024;

struct WavSound {
    int channels = 1;
    int rate = 8000;         // frames a second
    int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)
    std::string samples;     // the data chunk's bytes, whole frames

    std::size_t Frames() const {
        return samples.size() / static_cast<std::size_t>(channels * bitsPerSample / 8);
    }
};

// The sound, or why the bytes are not a WAV file the player takes.
std::variant<WavSound, std::string> ParseWav(std::string_view bytes);

}  // namespace qx
