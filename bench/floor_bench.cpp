// SPDX-License-Identifier: GPL-3.0-or-later
// What the machine can do at best for the program's start-up, as bench/run.sh
// sets it beside the program's own figure:
//
//   quorvex_floor sort FILE
//       reads FILE whole and sorts its lines by their first 8 upper-cased
//       bytes packed into a number (ties left as they fall): the least any
//       start-up that shows the log in order must do.
//
//   quorvex_floor order FILE
//       the same, and lines tied on those 8 bytes ordered by the upper-cased
//       bytes that follow: the least a start-up must do to show the lines in
//       their full order, which a log of one call sign needs throughout.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/floor_steps.h"
#include "platform/text/cp850.h"

namespace {

struct Keyed {
    std::uint64_t key;
    std::uint32_t at;
};

// Orders two lines tied on their 8-byte key by what follows it, upper-cased.
bool TailBefore(const std::string& bytes, const Keyed& a, const Keyed& b) {
    for (std::size_t i = 9;; ++i) {
        const std::size_t pa = a.at + i, pb = b.at + i;
        const int ca = pa < bytes.size() && bytes[pa] != '"'
                           ? qx::UpperCase850(static_cast<std::uint8_t>(bytes[pa]))
                           : -1;
        const int cb = pb < bytes.size() && bytes[pb] != '"'
                           ? qx::UpperCase850(static_cast<std::uint8_t>(bytes[pb]))
                           : -1;
        if (ca != cb) return ca < cb;
        if (ca < 0) return false;
    }
}

int Sort(const char* path, bool orderTies) {
    const std::string bytes = qx::bench::ReadWhole(path);
    std::vector<Keyed> lines;
    lines.reserve(bytes.size() / 64 + 1);
    for (std::size_t at = 0; at < bytes.size();) {
        const char* end =
            static_cast<const char*>(std::memchr(bytes.data() + at, '\n', bytes.size() - at));
        const std::size_t next =
            end ? static_cast<std::size_t>(end - bytes.data()) + 1 : bytes.size();
        std::uint64_t key = 0;
        for (std::size_t i = at + 1; i < at + 9; ++i)
            key = key << 8 | (i < next ? qx::UpperCase850(static_cast<std::uint8_t>(bytes[i])) : 0);
        lines.push_back({key, static_cast<std::uint32_t>(at)});
        at = next;
    }
    if (orderTies)
        std::sort(lines.begin(), lines.end(), [&bytes](const Keyed& a, const Keyed& b) {
            return a.key != b.key ? a.key < b.key : TailBefore(bytes, a, b);
        });
    else
        std::sort(lines.begin(), lines.end(),
                  [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    return lines.empty() || lines.front().at < bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "sort") return Sort(argv[2], false);
    if (argc == 3 && std::string(argv[1]) == "order") return Sort(argv[2], true);
    std::fputs("usage: quorvex_floor sort|order FILE\n", stderr);
    return 2;
}
