// SPDX-License-Identifier: GPL-3.0-or-later
// The log file against real faults: a full tmpfs, a read-only bind mount, and
// a rewrite killed with SIGKILL. The mount tests need root and skip without it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/contact_line.h"
#include "core/log_file.h"
#include "tests/log/log_fixtures.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/file_status.h"
#include "tests/support/test_mount.h"

namespace qx {
namespace {

using testing::IsOk;

using testing::Entries;
using testing::NamesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::TestMount;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// `count` contact lines of 60 characters, so that each entry takes 64 bytes.
Lines ContactLines(int count, char band) {
    Lines lines;
    for (int i = 0; i < count; ++i) {
        std::string line = ContactLine("K" + std::to_string(i), "2A", "14:05:09 06-24-2023",
                                       std::string(1, band) + "m CW", "Y");
        line.resize(60, ' ');
        lines.push_back(line);
    }
    return lines;
}

#define SKIP_IF_FAILED(mountResult) \
    if (const std::string why = (mountResult); !why.empty()) GTEST_SKIP() << why

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_IF_FAILED(mount_.MountTmpfs(dir_.path(), "size=64k,mode=0755"));
        // A tmpfs hands out whole 4 KiB pages: a log of exactly one page leaves
        // no room in it for one more byte.
        WriteFile(log_, old_);
        ASSERT_EQ(old_.size(), 4096u);
        ASSERT_TRUE(mount_.Fill());
    }

    TempDir dir_;
    TestMount mount_;
    const std::string log_ = dir_.File("quorvex.log");
    const std::string old_ = Entries(ContactLines(64, '2'));
};

TEST_F(FullDisk, AppendFailsWithNoSpaceAndThenSucceedsOnce) {
    LogFile log(dir_.path());
    ASSERT_TRUE(log.Load().ok());
    const std::string line = ContactLines(1, '4').front();

    const FileStatus failed = log.Append(line);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().error, ENOSPC) << failed.error().Describe();
    EXPECT_EQ(failed.error().Reason(), "No space left on device");
    EXPECT_EQ(ReadFile(log_), old_);

    mount_.Free();
    ASSERT_TRUE(IsOk(log.Append(line)));
    EXPECT_EQ(ReadFile(log_), old_ + LogEntry(line));
    EXPECT_EQ(NamesIn(dir_.path()), Lines{"quorvex.log"});
}

TEST_F(FullDisk, RewriteFailsAndKeepsTheOldLog) {
    LogFile log(dir_.path());
    const FileStatus failed = log.Rewrite(ContactLines(10, '8'));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().error, ENOSPC) << failed.error().Describe();
    EXPECT_EQ(ReadFile(log_), old_);
    EXPECT_EQ(NamesIn(dir_.path()), (Lines{".filler", "quorvex.log"}));
}

// Room for the bytes after a Ctrl-Z but not for the new log: Record fails,
// and once the disk has room again, Record saves those bytes no second time.
TEST(FullDiskAfterACtrlZ, RecordTriedAgainSavesTheRestOnce) {
    TempDir dir;
    TestMount mount;
    SKIP_IF_FAILED(mount.MountTmpfs(dir.path(), "size=64k,mode=0755"));
    const std::string rest = Entries(ContactLines(30, '4'));
    WriteFile(dir.File("quorvex.log"), Entries(ContactLines(30, '2')) + "\x1A" + rest);
    WriteFile(dir.File("room"), std::string(4096, 'x'));
    ASSERT_TRUE(mount.Fill());
    std::filesystem::remove(dir.File("room"));

    LogFile log(dir.path());
    ASSERT_TRUE(log.Load().ok());
    const FileStatus failed = log.Append("W1A");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().error, ENOSPC) << failed.error().Describe();
    EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), rest);
    mount.Free();
    ASSERT_TRUE(IsOk(log.Append("W1A")));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries(ContactLines(30, '2')) + LogEntry("W1A"));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), rest);
}

TEST(ReadOnlyMount, AppendAndRewriteFailAndChangeNothing) {
    TempDir source;
    TempDir target;
    const std::string old = Entries(ContactLines(3, '2'));
    WriteFile(source.File("quorvex.log"), old);
    TestMount mount;
    SKIP_IF_FAILED(mount.BindReadOnly(source.path(), target.path()));

    LogFile log(target.path());
    ASSERT_EQ(log.Lock(), std::nullopt);
    EXPECT_EQ(log.Load().value(), ContactLines(3, '2'));
    const FileStatus appended = log.Append("W1A");
    ASSERT_FALSE(appended.ok());
    EXPECT_EQ(appended.error().error, EROFS) << appended.error().Describe();
    const FileStatus rewritten = log.Rewrite(Lines{"W1A"});
    ASSERT_FALSE(rewritten.ok());
    EXPECT_EQ(rewritten.error().error, EROFS) << rewritten.error().Describe();
    EXPECT_EQ(ReadFile(source.File("quorvex.log")), old);
    EXPECT_EQ(NamesIn(source.path()), Lines{"quorvex.log"});
}

// A rewrite killed at any moment leaves the old or the new log whole.
TEST(KilledRewrite, LeavesTheOldOrTheNewLogWhole) {
    TempDir dir;
    const Lines first = ContactLines(20000, '2');
    const Lines second = ContactLines(15000, '4');
    const std::string firstBytes = Entries(first);
    const std::string secondBytes = Entries(second);
    WriteFile(dir.File("quorvex.log"), firstBytes);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            LogFile log(dir.path());
            // Killed mid-rewrite: the status of each rewrite does not matter.
            for (bool flip = false;; flip = !flip) (void)log.Rewrite(flip ? first : second);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadFile(dir.File("quorvex.log"));
        EXPECT_TRUE(now == firstBytes || now == secondBytes)
            << "round " << round << ", seed " << seed << ": " << now.size() << " bytes";
        LogFile log(dir.path());
        ASSERT_TRUE(IsOk(log.RemoveStaleTemporaries()));
        EXPECT_EQ(NamesIn(dir.path()), Lines{"quorvex.log"});
    }
}

}  // namespace
}  // namespace qx
