// SPDX-License-Identifier: GPL-3.0-or-later
// The log file knows the version it last read or wrote: another program's
// write (an append, a file renamed over it, a log appearing where there was
// none) is a change, a rewrite then refuses to drop what it never read, and
// the logbook reads it in before it records.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/contact_line.h"
#include "core/log_file.h"
#include "log/logbook.h"
#include "platform/testing/faulty_file_ops.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/file_status.h"

namespace qx {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Line(const char* call) {
    return ContactLine(call, "1A", "14:05:07 06-27-2026", "20m CW", "Y");
}

TEST(LogChangedOnDisk, ARewriteDropsNothingAnotherProgramWrote) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), LogEntry(Line("W1AW")));
    LogFile log(dir.path());
    ASSERT_TRUE(log.Load().ok());
    EXPECT_FALSE(log.ChangedOnDisk());
    ASSERT_TRUE(log.Append(Line("K1ABC")).ok());
    EXPECT_FALSE(log.ChangedOnDisk());  // its own append is no change

    {
        std::ofstream out(dir.File("quorvex.log"), std::ios::binary | std::ios::app);
        out << LogEntry(Line("N0EXT"));
    }
    EXPECT_TRUE(log.ChangedOnDisk());
    const std::string before = ReadFile(dir.File("quorvex.log"));
    const FileStatus refused = log.Rewrite({Line("W1AW")});
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(IsChangedOnDisk(refused.error()));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), before);

    // Read again, the rewrite goes ahead.
    ASSERT_TRUE(log.Load().ok());
    EXPECT_TRUE(log.Rewrite({Line("N0EXT")}).ok());
    EXPECT_FALSE(log.ChangedOnDisk());

    // A file renamed over the log, as Syncthing and an atomic save do.
    WriteFile(dir.File("copy"), LogEntry(Line("N0EXT")));
    std::filesystem::rename(dir.File("copy"), dir.File("quorvex.log"));
    EXPECT_TRUE(log.ChangedOnDisk());
}

TEST(LogChangedOnDisk, AnAppendToAVersionNeverReadLeavesItUnread) {
    // Another program adds an entry, then a contact from WSJT-X is appended
    // without the log being read again: a rewrite from what was read would
    // drop the other program's entry.
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), LogEntry(Line("W1AW")));
    LogFile log(dir.path());
    ASSERT_TRUE(log.Load().ok());
    {
        std::ofstream out(dir.File("quorvex.log"), std::ios::binary | std::ios::app);
        out << LogEntry(Line("N0EXT"));
    }
    ASSERT_TRUE(log.Append(Line("K1ABC")).ok());
    EXPECT_TRUE(log.ChangedOnDisk());
    const std::string before = ReadFile(dir.File("quorvex.log"));
    const FileStatus refused = log.Rewrite({Line("W1AW"), Line("K1ABC")});
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(IsChangedOnDisk(refused.error()));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), before);
    EXPECT_NE(before.find("N0EXT"), std::string::npos);

    // The same when the log appeared where there was none.
    TempDir empty;
    LogFile fresh(empty.path());
    ASSERT_TRUE(fresh.CheckFileKind().ok());
    WriteFile(empty.File("quorvex.log"), LogEntry(Line("N0EXT")));
    ASSERT_TRUE(fresh.Append(Line("K1ABC")).ok());
    EXPECT_TRUE(fresh.ChangedOnDisk());
    EXPECT_FALSE(fresh.Rewrite({Line("K1ABC")}).ok());

    // Read again, the log's own appends are no change.
    ASSERT_TRUE(log.Load().ok());
    ASSERT_TRUE(log.Append(Line("K2DEF")).ok());
    EXPECT_FALSE(log.ChangedOnDisk());
}

// Renames a prepared file over the log right after the first append is
// written, before it is flushed: Syncthing replacing the log mid-Record.
class ReplacedMidAppend : public PosixFileOps {
public:
    ReplacedMidAppend(std::string from, std::string to)
        : from_(std::move(from)), to_(std::move(to)) {}
    int Fsync(int fd) override {
        const int result = PosixFileOps::Fsync(fd);
        if (!from_.empty()) std::filesystem::rename(std::exchange(from_, {}), to_);
        return result;
    }

private:
    std::string from_;
    std::string to_;
};

TEST(LogChangedOnDisk, AnEntryAppendedToALogReplacedUnderItIsWrittenToTheNewOne) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), LogEntry(Line("W1AW")));
    WriteFile(dir.File("theirs"), LogEntry(Line("W1AW")) + LogEntry(Line("N0EXT")));
    ReplacedMidAppend ops(dir.File("theirs"), dir.File("quorvex.log"));
    LogFile log(dir.path(), ops);
    ASSERT_TRUE(log.Load().ok());
    ASSERT_TRUE(log.Append(Line("K1ABC")).ok());
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")),
              LogEntry(Line("W1AW")) + LogEntry(Line("N0EXT")) + LogEntry(Line("K1ABC")));
    // What replaced the log was never read: a rewrite waits for it to be.
    EXPECT_TRUE(log.ChangedOnDisk());
    EXPECT_FALSE(log.Rewrite({Line("W1AW"), Line("K1ABC")}).ok());

    // Removed mid-append: the entry starts the log anew.
    TempDir gone;
    WriteFile(gone.File("quorvex.log"), LogEntry(Line("W1AW")));
    ReplacedMidAppend removing(gone.File("quorvex.log"), gone.File("removed"));
    LogFile removed(gone.path(), removing);
    ASSERT_TRUE(removed.Load().ok());
    ASSERT_TRUE(removed.Append(Line("K1ABC")).ok());
    EXPECT_EQ(ReadFile(gone.File("quorvex.log")), LogEntry(Line("K1ABC")));
}

TEST(LogChangedOnDisk, ALogThatAppearsWhereThereWasNoneIsAChange) {
    TempDir dir;
    LogFile log(dir.path());
    ASSERT_TRUE(log.CheckFileKind().ok());
    EXPECT_FALSE(log.ChangedOnDisk());
    WriteFile(dir.File("quorvex.log"), LogEntry(Line("W1AW")));
    EXPECT_TRUE(log.ChangedOnDisk());
    EXPECT_FALSE(log.Rewrite({}).ok());
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), LogEntry(Line("W1AW")));
}

// The logbook, the one way a contact is recorded or deleted, reads such a
// change in before it writes, and records nothing when the write fails.
std::vector<std::string> Lines(const ContactStore& contacts) {
    std::vector<std::string> lines;
    for (int i = 0; i < contacts.Count(); ++i) lines.emplace_back(contacts.Line(i));
    return lines;
}

TEST(Logbook, ARecordReadsWhatAnotherProgramWroteFirst) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), LogEntry(Line("W1AW")));
    Logbook book(dir.path());
    const ContactStore& contacts = book.Contacts();
    book.Load();
    auto first = book.Record(Line("K1ABC"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first.value());
    {
        std::ofstream out(dir.File("quorvex.log"), std::ios::binary | std::ios::app);
        out << LogEntry(Line("N0EXT"));
    }
    auto second = book.Record(Line("KA1ZZZ"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second.value());  // read again
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), LogEntry(Line("W1AW")) + LogEntry(Line("K1ABC")) +
                                                     LogEntry(Line("N0EXT")) +
                                                     LogEntry(Line("KA1ZZZ")));
    EXPECT_EQ(contacts.Count(), 4);
    EXPECT_GE(book.IndexOf(Line("N0EXT")), 0);

    ASSERT_TRUE(book.Delete(book.IndexOf(Line("K1ABC"))).ok());
    EXPECT_EQ(book.IndexOf(Line("K1ABC")), -1);
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")).find("K1ABC"), std::string::npos);
}

TEST(Logbook, AFailedWriteRecordsOrDeletesNothing) {
    TempDir dir;
    const std::string log = LogEntry(Line("W1AW")) + LogEntry(Line("N0EXT"));
    WriteFile(dir.File("quorvex.log"), log);
    FaultyFileOps ops;
    Logbook book(dir.path(), ops);
    const ContactStore& contacts = book.Contacts();
    book.Load();
    const std::vector<std::string> before = Lines(contacts);
    ops.FailEvery(FileOp::Write, ENOSPC);
    auto recorded = book.Record(Line("K1ABC"));
    ASSERT_FALSE(recorded);
    EXPECT_EQ(recorded.error().error, ENOSPC);
    EXPECT_FALSE(book.Delete(0).ok());
    ops.Disarm();
    EXPECT_EQ(Lines(contacts), before);
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), log);
}

}  // namespace
}  // namespace qx
