// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/speed_file.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

#include "app/keyer/keyer.h"
#include "platform/files/text_file.h"

namespace qx {

// Keeps the CW speed as one line of text and reads it back. KeepSpeed writes exactly the prefix
// that is looked for here, so the two must change together.
std::optional<int> ReadKeptSpeed(FileOps& ops, const std::string& folder) {
    const std::string path = JoinPath(folder, kSpeedFileName);
    struct stat info {};
    // Checked before reading, so that a pipe or a huge file is never opened for its content.
    if (ops.Stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 256)
        return std::nullopt;
    auto text = ReadAllBytes(ops, path);
    if (!text) return std::nullopt;
    std::string_view rest(text.value());
    constexpr std::string_view kKey = "speed = ";
    if (!rest.starts_with(kKey)) return std::nullopt;
    rest.remove_prefix(kKey.size());
    int wpm = 0;
    // Parsing stops at the first character that is no digit, so the line's end does no harm; a
    // number too large for int comes back as an error.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), wpm);
    if (error != std::errc() || wpm < kSlowestWpm || wpm > kFastestWpm) return std::nullopt;
    return wpm;
}

bool KeepSpeed(FileOps& ops, const std::string& folder, int wpm) {
    const std::string name = kSpeedFileName;
    return ReplaceAtomically(
               ops, folder, name, TemporaryNamePrefix(name),
               [wpm](ContentWriter& out) { out.Append("speed = " + std::to_string(wpm) + "\n"); })
        .ok();
}

}  // namespace qx
