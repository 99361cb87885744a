// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/item_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qx {
namespace {

// Random inserts and removals, with the sequence growing past several blocks
// and shrinking back to nothing, against a plain vector.
TEST(ItemSequence, InsertsAndRemovalsKeepTheOrderOfAVector) {
    std::mt19937 random(1024);
    ItemSequence sequence;
    std::vector<ListItem> expected;
    std::uint64_t next = 0;
    const auto step = [&](bool grow) {
        if (grow || expected.empty()) {
            const std::size_t at = random() % (expected.size() + 1);
            const ListItem item{next++, {}};
            sequence.Insert(at, item);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), item);
        } else {
            const std::size_t at = random() % expected.size();
            sequence.Erase(at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
    };
    const auto keys = [](const std::vector<ListItem>& items) {
        std::vector<std::uint64_t> k;
        for (const ListItem& item : items) k.push_back(item.key);
        return k;
    };
    for (int i = 0; i < 5000; ++i) step(random() % 4 != 0);
    ASSERT_EQ(keys(sequence.Flat()), keys(expected));
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(sequence[i].key, expected[i].key);
    while (!expected.empty()) step(random() % 4 == 0);
    EXPECT_TRUE(sequence.empty());

    std::vector<ListItem> whole(2500, ListItem{7, {}});
    whole.reserve(ItemSequence::Capacity(whole.size()));
    const ListItem* storage = whole.data();
    sequence.Assign(std::move(whole));
    EXPECT_EQ(&sequence[0], storage);
    sequence.Insert(0, ListItem{1, {}});
    sequence.Erase(2500);
    EXPECT_EQ(sequence.size(), 2500u);
    EXPECT_EQ(sequence[0].key, 1u);
    EXPECT_EQ(sequence[2499].key, 7u);
}

}  // namespace
}  // namespace qx
