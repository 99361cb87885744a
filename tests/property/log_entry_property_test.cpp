// SPDX-License-Identifier: GPL-3.0-or-later
// Every item the log reader can give, written back by the log writer, reads
// back as the same item; any other line reads back the same after one rewrite.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "core/log_reader.h"

namespace qx {
namespace {

using Items = std::vector<std::string>;

// Bytes as a hand edit leaves them: quotes, commas, spaces, tabs, CR and LF
// alone and together, NUL, Ctrl-Z, and a few letters.
std::string HandEditedBytes(std::mt19937_64& random) {
    static constexpr char kAlphabet[] = {'"', ',', ' ', '\t',   '\r', '\n', '\0', '\x1A',
                                         'A', 'B', 'x', '\xE9', ' ',  '"',  '\r', '\n'};
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
    std::string bytes(length(random), ' ');
    for (char& c : bytes) c = kAlphabet[pick(random)];
    return bytes;
}

std::string Written(const Items& items) {
    std::string bytes;
    for (const std::string& item : items) bytes += LogEntry(item);
    return bytes;
}

TEST(LogEntryProperty, ReadOfWrittenItemsGivesTheItems) {
    std::mt19937_64 random(20230624);
    int checked = 0;
    for (int run = 0; run < 20000; ++run) {
        const std::string bytes = HandEditedBytes(random);
        const Items items = ReadLogEntries(bytes);
        ASSERT_EQ(ReadLogEntries(Written(items)), items) << "run " << run;
        checked += static_cast<int>(items.size());

        // The same bytes as one line typed into the program: stable after one write.
        const Items once = ReadLogEntries(LogEntry(bytes));
        ASSERT_EQ(once.size(), 1u) << "run " << run;
        ASSERT_EQ(ReadLogEntries(Written(once)), once) << "run " << run;
    }
    std::printf("property: 20000 hand-edited logs, %d items read back whole\n", checked);
}

}  // namespace
}  // namespace qx
