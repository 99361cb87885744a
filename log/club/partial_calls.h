// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls a partial call is matched against, for the list shown while a call
// is typed: each call once, by its key, with an index of its 3-character
// pieces, so that a lookup reads only the calls that hold the rarest piece of
// the text typed, never all of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qx {

class PartialCalls {
public:
    // The call by its key (CallKey); nothing for a call held already or one
    // shorter than 3 characters.
    void Add(std::string_view callKey);
    std::size_t Size() const { return calls_.size(); }

    // The calls that hold `typedKey` (3 characters or more), those beginning
    // with it first, each group in the calls' order; `keep` decides on each
    // (false: left out). At most `most` of them.
    template <class Keep>
    std::vector<std::string_view> Matching(std::string_view typedKey, std::size_t most,
                                           Keep keep) const;

private:
    static std::uint32_t Piece(std::string_view text, std::size_t at);
    // The calls holding the rarest piece of `typedKey`; null when a piece is held by none.
    const std::vector<std::uint32_t>* Candidates(std::string_view typedKey) const;

    std::vector<std::string> calls_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> pieces_;
};

template <class Keep>
std::vector<std::string_view> PartialCalls::Matching(std::string_view typedKey, std::size_t most,
                                                     Keep keep) const {
    const auto* candidates = typedKey.size() >= 3 ? Candidates(typedKey) : nullptr;
    if (!candidates) return {};
    // Those beginning with the text sort first (0), then those holding it (1).
    struct Match {
        bool holding;
        std::string_view call;
        bool operator<(const Match& o) const {
            return holding != o.holding ? !holding : call < o.call;
        }
    };
    std::vector<Match> matches;
    for (std::uint32_t id : *candidates) {
        const std::string& call = calls_[id];
        const std::size_t at = call.find(typedKey);
        if (at != std::string::npos) matches.push_back({at != 0, call});
    }
    std::vector<std::string_view> best;
    // Ordered a few at a time: only the first ones ever show.
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < matches.size() && best.size() < most; ++i) {
        if (i == sorted) {
            sorted = std::min(matches.size(), i + 2 * most);
            std::partial_sort(matches.begin() + static_cast<std::ptrdiff_t>(i),
                              matches.begin() + static_cast<std::ptrdiff_t>(sorted), matches.end());
        }
        if (keep(matches[i].call)) best.push_back(matches[i].call);
    }
    return best;
}

}  // namespace qx
