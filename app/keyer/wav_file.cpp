// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/wav_file.h"

namespace qx {
namespace {

// Takes a WAV file's bytes apart into its format and its samples. ParseWav walks the chunks in
// file order, needs the format before the data and returns at the first data chunk, so what
// follows it is not looked at. The two readers here check no bounds: the caller must know that the
// bytes are there. They go through unsigned char, as a plain char of 0x80 or more could turn
// negative and spoil the higher bits.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::variant<WavSound, std::string> ParseWav(std::string_view bytes) {
    if (bytes.size() > kWavFileLimit) return std::string("larger than 32 MiB");
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::string("not a WAV file (no RIFF WAVE header)");
    WavSound sound;
    bool format = false;
    // The first chunk follows the 12 bytes of the header. The condition assures a whole chunk
    // header, so the subtraction from the size below cannot wrap.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            // A recorder that never wrote the final length leaves the data's open.
            if (id != "data" || !format) return std::string("a chunk runs past the file's end");
        }
        // For data whose length was left open this is what the file really holds.
        const std::size_t have = std::min<std::size_t>(size, bytes.size() - body);
        if (id == "fmt ") {
            // The last field read ends at byte 16 of the chunk.
            if (have < 16) return std::string("its format chunk is cut short");
            const std::uint16_t tag = Le16(bytes, body);
            sound.channels = Le16(bytes, body + 2);
            const std::uint32_t rate = Le32(bytes, body + 4);
            sound.bitsPerSample = Le16(bytes, body + 14);
            if (tag != 1) return "not PCM (format " + std::to_string(tag) + ")";
            if (sound.channels < 1 || sound.channels > 2)
                return std::to_string(sound.channels) + " channels (1 or 2 are played)";
            if (rate < 8000 || rate > 48000)
                return std::to_string(rate) + " Hz (8000 to 48000 are played)";
            if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16)
                return std::to_string(sound.bitsPerSample) + " bits a sample (8 or 16 are played)";
            sound.rate = static_cast<int>(rate);
            format = true;
        } else if (id == "data") {
            if (!format) return std::string("its data come before its format");
            // Never zero, since the format has passed its checks: from 1 byte (mono, 8 bits) to 4
            // (stereo, 16 bits).
            const std::size_t frame =
                static_cast<std::size_t>(sound.channels * sound.bitsPerSample / 8);
            // A frame cut off at the end is dropped: of 1003 bytes in frames of 4, 1000 are kept.
            sound.samples.assign(bytes.substr(body, have - have % frame));
            return sound;
        }
        // A chunk of 5 bytes with its body at 20 puts the next at 26. Each round moves on by at
        // least the 8 bytes of the header, so the loop ends.
        at = body + have + (have % 2);  // chunks are padded to an even length
    }
    return std::string(format ? "no data chunk" : "no format chunk");
}

}  // namespace qx
