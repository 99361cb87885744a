// SPDX-License-Identifier: GPL-3.0-or-later
// The dupe sheet's pages: 80 columns, 60 lines, a form feed between pages, a
// section that runs over a page continued under its heading.
#include <gtest/gtest.h>

#include <sstream>

#include "core/contact_line.h"
#include "fieldday/writers.h"

namespace qx::fd {
namespace {

std::vector<std::string> Lines(const std::string& page) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DupeSheet, PagesOfSixtyLinesSeparatedByFormFeeds) {
    StationLog log{.name = "a.log"};
    // 400 calls on 20m CW: 67 rows of 6, more than one page holds.
    for (int i = 0; i < 400; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "K%dXYZ", 1000 + i);
        log.entries.push_back(ContactLine(call, "1A CT", "19:00:00 06-27-2026", "20m CW", "N"));
    }
    log.entries.push_back(ContactLine("K1000XYZ", "1A CT", "20:00:00 06-27-2026", "20m CW", "N"));
    const FieldDayEntry entry = MergeLogs({log}, LocalZone::Named("UTC"), std::nullopt);
    const std::string sheet = DupeSheet(entry, nullptr);

    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t at; (at = sheet.find("\f\n", start)) != std::string::npos; start = at + 2)
        pages.push_back(sheet.substr(start, at - start));
    pages.push_back(sheet.substr(start));
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto lines = Lines(pages[p]);
        EXPECT_LE(lines.size(), 60u);
        EXPECT_EQ(lines[0].size(), 80u);
        EXPECT_EQ(lines[0].substr(74), "Page " + std::to_string(p + 1));
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    }
    const auto first = Lines(pages[0]);
    EXPECT_EQ(first.size(), 60u);
    EXPECT_EQ(first[2], "20m CW: 400 worked, 1 dupe");
    EXPECT_EQ(first[4].substr(0, 26), "K1000XYZ     K1000XYZ*    ");
    EXPECT_EQ(Lines(pages[1])[2], "20m CW: 400 worked, 1 dupe (continued)");
}

TEST(DupeSheet, AnEmptyLog) {
    const FieldDayEntry entry = MergeLogs({}, LocalZone::Named("UTC"), std::nullopt);
    EXPECT_NE(DupeSheet(entry, nullptr).find("No contacts."), std::string::npos);
}

}  // namespace
}  // namespace qx::fd
