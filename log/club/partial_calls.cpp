// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/club/partial_calls.h"

namespace qx {

// Numbers each new call and files that number under each 3-byte piece of it, so that typed text
// can be narrowed to a few calls before strings are searched. Add and Candidates both build their
// keys with Piece, which packs the bytes into the low 24 bits, so different pieces never share a
// key.
std::uint32_t PartialCalls::Piece(std::string_view text, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[at])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[at + 2]));
}

void PartialCalls::Add(std::string_view callKey) {
    if (callKey.size() < 3) return;
    const auto [it, added] =
        ids_.try_emplace(std::string(callKey), static_cast<std::uint32_t>(calls_.size()));
    if (!added) return;
    calls_.emplace_back(callKey);
    for (std::size_t at = 0; at + 3 <= callKey.size(); ++at) {
        auto& ids = pieces_[Piece(callKey, at)];
        // A piece twice in one call ("AAAA") lists the call once.
        if (ids.empty() || ids.back() != it->second) ids.push_back(it->second);
    }
}

const std::vector<std::uint32_t>* PartialCalls::Candidates(std::string_view typedKey) const {
    const std::vector<std::uint32_t>* rarest = nullptr;
    for (std::size_t at = 0; at + 3 <= typedKey.size(); ++at) {
        const auto found = pieces_.find(Piece(typedKey, at));
        // A call holding the text holds all its pieces, so one unknown piece rules out every call.
        if (found == pieces_.end()) return nullptr;
        if (!rarest || found->second.size() < rarest->size()) rarest = &found->second;
    }
    return rarest;
}

}  // namespace qx
