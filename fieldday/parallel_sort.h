// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// std::sort of a large array on a few threads: each sorts a part, and the
// sorted parts are merged. The same order as std::sort for keys without ties.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace qx::fd {

template <typename T>
void ParallelSort(std::vector<T>& items) {
    constexpr std::size_t kSmall = 1 << 14;  // fewer are sorted at once
    const std::size_t parts = std::min<std::size_t>(
        {4, std::max(1u, std::thread::hardware_concurrency()), items.size() / kSmall + 1});
    if (parts == 1) {
        std::sort(items.begin(), items.end());
        return;
    }
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i <= parts; ++i) bounds.push_back(items.size() * i / parts);
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < parts; ++i)
        threads.emplace_back(
            [&, i] { std::sort(items.begin() + bounds[i], items.begin() + bounds[i + 1]); });
    std::sort(items.begin(), items.begin() + bounds[1]);
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 1; i < parts; ++i)
        std::inplace_merge(items.begin(), items.begin() + bounds[i], items.begin() + bounds[i + 1]);
}

}  // namespace qx::fd
