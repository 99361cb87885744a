// SPDX-License-Identifier: GPL-3.0-or-later
// A conflict copy of the own log merged into it: every entry of either file
// once, in the log's order, written whole, the copy renamed aside; a copy
// that is no log changes nothing.
#include "core/conflict_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "tests/log/log_fixtures.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::Entries;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// Checks the merge at two levels: on bare lists of entries through MergeEntries, and on files
// through MergeConflictCopy with a LogFile over a temporary directory. The list cases pass through
// the two helpers here, which turn strings into views and back. A view only borrows its
// characters, so the Lines behind it must outlive every use of the view.
std::vector<std::string_view> Views(const Lines& lines) { return {lines.begin(), lines.end()}; }
Lines Strings(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

TEST(ConflictMerge, EveryEntryOfEitherSideOnceInTheLogsOrder) {
    struct Case {
        const char* what;
        // merged is the whole expected result; fromCopy is the part of it that the log did not
        // have, in the copy's order.
        Lines log, copy, merged, fromCopy;
    };
    const Case cases[] = {
        {"the same on both sides", {"a", "b"}, {"a", "b"}, {"a", "b"}, {}},
        {"only in the log", {"a", "b", "c"}, {"a"}, {"a", "b", "c"}, {}},
        {"only in the copy, after what they followed there",
         {"a", "b", "e"},
         {"a", "c", "d", "b", "f"},
         {"a", "c", "d", "b", "f", "e"},
         {"c", "d", "f"}},
        {"the copy's first entries before the log's", {"b"}, {"x", "b"}, {"x", "b"}, {"x"}},
        {"both wrote after a common start",
         {"a", "b", "l1", "l2"},
         {"a", "b", "c1"},
         {"a", "b", "c1", "l1", "l2"},
         {"c1"}},
        {"deleted in the log, still in the copy: it comes back",
         {"a", "c"},
         {"a", "b", "c"},
         {"a", "b", "c"},
         {"b"}},
        {"deleted in the copy: the log keeps it", {"a", "b", "c"}, {"a", "c"}, {"a", "b", "c"}, {}},
        {"an entry twice in the copy, once in the log",
         {"a", "b"},
         {"a", "a", "b"},
         {"a", "a", "b"},
         {"a"}},
        {"an empty log", {}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"an empty copy", {"a"}, {}, {"a"}, {}},
    };
    for (const Case& c : cases) {
        // The vectors of views are temporaries, but the characters they point at belong to c,
        // which outlives the checks. With log a b l1 l2 and copy a b c1, c1 goes straight after b,
        // where it stood in the copy, and so before l1.
        const MergedEntries merged = MergeEntries(Views(c.log), Views(c.copy));
        EXPECT_EQ(Strings(merged.entries), c.merged) << c.what;
        Lines fromCopy;
        // merged.fromCopy holds positions in the copy, not texts, so each is looked up there. For
        // the copy a c d b f the positions 1, 2 and 4 give c, d and f.
        for (std::size_t i : merged.fromCopy) fromCopy.push_back(c.copy[i]);
        EXPECT_EQ(fromCopy, c.fromCopy) << c.what;
    }
}

// Three different entries with rising times. The log gets the first and third and the copy the
// first two, so the merged file shows whether the second lands between them and not at the end.
const std::string kA = ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m CW", "Y");
const std::string kB = ContactLine("K1ABC", "2B EMA", "14:06:00 06-27-2026", "20m CW", "Y");
const std::string kC = ContactLine("N2XYZ", "1D NNY", "14:07:00 06-27-2026", "40m SSB", "N");
const std::string kCopy = "quorvex.sync-conflict-20260627-140506-ABCDEFG.log";

TEST(ConflictMerge, TheCopyComesIntoTheLogWholeAndIsRenamedAside) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries({kA, kC}));
    WriteFile(dir.File(kCopy), Entries({kA, kB}));
    LogFile log(dir.path());
    auto merged = MergeConflictCopy(log, dir.File(kCopy));
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_EQ(merged.value().added, 1u);
    EXPECT_EQ(merged.value().addedEntries, Lines{kB});
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries({kA, kB, kC}));
    EXPECT_FALSE(std::filesystem::exists(dir.File(kCopy)));
    // The suffix goes after the whole name, .log included, and the bytes are still the copy's own,
    // not the merged result.
    EXPECT_EQ(ReadFile(dir.File(kCopy + ".merged")), Entries({kA, kB}));
    // Merging what is already in changes nothing; the copy still goes aside.
    WriteFile(dir.File(kCopy), Entries({kB}));
    const auto again = MergeConflictCopy(log, dir.File(kCopy));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().added, 0u);
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries({kA, kB, kC}));
}

TEST(ConflictMerge, ACopyThatIsNoLogOrALogThatCannotBeWrittenChangesNothing) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries({kA}));
    // The length is given because a string made from the bare literal would end at the first NUL
    // and be empty. The 14 bytes are two NULs, nine characters of text, CR LF and the literal's
    // own closing NUL.
    WriteFile(dir.File(kCopy), std::string("\0\0not a log\r\n", 14));
    LogFile log(dir.path());
    auto refused = MergeConflictCopy(log, dir.File(kCopy));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("not a log"), std::string::npos) << refused.error();
    EXPECT_TRUE(std::filesystem::exists(dir.File(kCopy)));

    // The copy is now a proper log with a new entry, so the refusal that follows can only come
    // from the log's side. The reason given to StopWriting has to come back in the error.
    WriteFile(dir.File(kCopy), Entries({kB}));
    log.StopWriting("station a is held by tent-d");
    refused = MergeConflictCopy(log, dir.File(kCopy));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("held by tent-d"), std::string::npos) << refused.error();
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries({kA}));
    EXPECT_TRUE(std::filesystem::exists(dir.File(kCopy)));
}

}  // namespace
}  // namespace qx
