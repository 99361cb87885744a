// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// Texts added one by one fill blocks of 64 KiB and start new ones; a text
// longer than a block gets one of its own, spanning several slots; an
// adopted block keeps its bytes where they are. Every reference reads back
// its text.
TEST(TextStore, EveryReferenceReadsBackItsText) {
    TextStore store;
    std::vector<std::pair<TextRef, std::string>> kept;
    for (int i = 0; i < 3000; ++i) {
        const std::string text(static_cast<std::size_t>(1 + i % 97),
                               static_cast<char>('A' + i % 26));
        kept.emplace_back(store.Add(text), text);
    }
    const std::string longText(200000, 'L');
    kept.emplace_back(store.Add(longText), longText);

    std::string bytes(150000, 'x');
    bytes.replace(70000, 5, "HELLO");
    const char* data = bytes.data();
    const std::uint32_t base = store.Adopt(std::move(bytes));
    kept.emplace_back(store.Add("after"), "after");

    for (const auto& [ref, text] : kept) ASSERT_EQ(store.View(ref), text);
    EXPECT_EQ(store.View({base + 70000, 5}), "HELLO");
    EXPECT_EQ(store.View({base + 65530, 10}), std::string(10, 'x'));  // across a slot
    EXPECT_EQ(store.View({base, 1}).data(), data);                    // not copied
    EXPECT_EQ(store.View(store.Add("")), "");
}

}  // namespace
}  // namespace qx
