// SPDX-License-Identifier: GPL-3.0-or-later
// The log file with real odd files in its place: a Ctrl-Z in the middle, a
// symbolic link, a dangling link, a FIFO, a device, a log owned by another user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "core/log_file.h"
#include "platform/testing/faulty_file_ops.h"
#include "tests/log/log_fixtures.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/file_status.h"

namespace qx {
namespace {

using testing::IsOk;

using testing::Entries;
using testing::NamesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

const Lines kBefore = {
    ContactLine("W1AW", "2A", "14:05:09 06-24-2023", "20m CW", "Y"),
    ContactLine("K9XYZ", "1D", "14:07:30 06-24-2023", "40m SSB", "N"),
};

// What a DOS "copy a+b" leaves: the first log, its Ctrl-Z, then a second log.
std::string SeventeenEntriesAfterACtrlZ() {
    std::string after;
    for (int i = 0; i < 17; ++i) {
        after += LogEntry(ContactLine("N" + std::to_string(i) + "ZZ", "3A", "15:00:00 06-24-2023",
                                      "15m CW", "Y"));
    }
    return after + "\x1A";
}

TEST(LogOddFiles, BytesAfterACtrlZSurviveRecordAndDelete) {
    for (bool deleteFirst : {false, true}) {
        TempDir dir;
        const std::string after = SeventeenEntriesAfterACtrlZ();
        WriteFile(dir.File("quorvex.log"), Entries(kBefore) + "\x1A" + after);
        LogFile log(dir.path());
        ASSERT_EQ(log.Load().value(), kBefore);
        if (deleteFirst) {
            ASSERT_TRUE(IsOk(log.Rewrite(Lines{kBefore[1]})));
            ASSERT_TRUE(IsOk(log.Append("NEW")));
        } else {
            ASSERT_TRUE(IsOk(log.Append("NEW")));
            ASSERT_TRUE(IsOk(log.Rewrite(Lines{kBefore[1], "NEW"})));
        }
        EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries({kBefore[1], "NEW"}));
        EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), after) << "saved once, unchanged";
    }
}

// A Record or Delete that failed after the bytes after the Ctrl-Z were saved
// (the disk filled up) is tried again, also after a restart: they are saved once.
TEST(LogOddFiles, BytesAfterACtrlZAreSavedOnceWhenAWriteIsTriedAgain) {
    for (bool deleting : {false, true}) {
        TempDir dir;
        const std::string after = SeventeenEntriesAfterACtrlZ();
        WriteFile(dir.File("quorvex.log"), Entries(kBefore) + "\x1A" + after);
        auto write = [&](LogFile& log) {
            return deleting ? log.Rewrite(Lines{kBefore[1]}) : log.Append("NEW");
        };
        FaultyFileOps ops;
        LogFile log(dir.path(), ops);
        ASSERT_EQ(log.Load().value(), kBefore);
        ops.Arm(FileOp::Rename, 1, ENOSPC);
        ASSERT_FALSE(write(log).ok());
        ASSERT_TRUE(IsOk(write(log)));
        EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), after);

        WriteFile(dir.File("quorvex.log"), Entries(kBefore) + "\x1A" + after);
        ops.Arm(FileOp::Rename, 1, ENOSPC);
        ASSERT_FALSE(write(log).ok());
        LogFile restarted(dir.path());
        ASSERT_TRUE(IsOk(write(restarted)));
        EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), after) << "after a restart";
    }
}

TEST(LogOddFiles, SideFileIsAddedToAndNotMadeForAnEndOfFileMark) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log.after-eof"), "OLD");
    WriteFile(dir.File("quorvex.log"), Entries(kBefore) + "\x1A" + "X,Y");
    LogFile log(dir.path());
    ASSERT_TRUE(IsOk(log.Rewrite(kBefore)));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log.after-eof")), "OLDX,Y");

    TempDir mark;
    WriteFile(mark.File("quorvex.log"), Entries(kBefore) + "\x1A\r\n \x1A\t");
    LogFile marked(mark.path());
    ASSERT_TRUE(IsOk(marked.Append("NEW")));
    ASSERT_TRUE(IsOk(marked.Rewrite(kBefore)));
    EXPECT_EQ(NamesIn(mark.path()), (std::vector<std::string>{"quorvex.log"}));
}

TEST(LogOddFiles, SymbolicLinkStaysAndItsTargetIsTheLog) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteFile(dir.File("real/contest.log"), Entries(kBefore));
    std::filesystem::create_symlink("real/contest.log", dir.File("quorvex.log"));
    {
        LogFile log(dir.path());
        ASSERT_EQ(log.Load().value(), kBefore);
        ASSERT_TRUE(IsOk(log.Append("NEW")));
        ASSERT_TRUE(IsOk(log.Rewrite(Lines{kBefore[0], "NEW"})));
        ASSERT_TRUE(IsOk(log.Append("LAST")));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("quorvex.log")));
    EXPECT_EQ(ReadFile(dir.File("real/contest.log")), Entries({kBefore[0], "NEW", "LAST"}));
    EXPECT_EQ(NamesIn(dir.File("real")), (std::vector<std::string>{"contest.log"}));
    LogFile again(dir.path());
    EXPECT_EQ(again.Load().value(), (Lines{kBefore[0], "NEW", "LAST"}));
}

// Two links in two directories to one log: the lock keeps the second copy off
// it, as it does a second copy in the same directory. A link to a file beside
// it, and a dangling one into a missing directory, lock as a plain log does.
TEST(LogOddFiles, LockCoversTheDirectoryALinkPointsInto) {
    TempDir dir;
    for (const char* name : {"shared", "a", "b", "c"})
        std::filesystem::create_directory(dir.File(name));
    WriteFile(dir.File("shared/field.log"), Entries(kBefore));
    std::filesystem::create_symlink("../shared/field.log", dir.File("a/quorvex.log"));
    std::filesystem::create_symlink(dir.File("shared/field.log"), dir.File("b/quorvex.log"));
    LogFile first(dir.File("a"));
    ASSERT_EQ(first.Lock(), std::nullopt);
    LogFile second(dir.File("b"));
    const std::optional<LockError> refused = second.Lock();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->heldByAnotherCopy) << refused->error.Describe();
    LogFile inShared(dir.File("shared"));
    EXPECT_TRUE(inShared.Lock().has_value()) << "a copy beside the log itself";

    WriteFile(dir.File("c/real.log"), Entries(kBefore));
    std::filesystem::create_symlink("real.log", dir.File("c/quorvex.log"));
    {
        LogFile beside(dir.File("c"));
        EXPECT_EQ(beside.Lock(), std::nullopt);
    }
    std::filesystem::remove(dir.File("c/quorvex.log"));
    std::filesystem::create_symlink("missing/new.log", dir.File("c/quorvex.log"));
    LogFile dangling(dir.File("c"));
    EXPECT_EQ(dangling.Lock(), std::nullopt);
}

TEST(LogOddFiles, DanglingLinkGetsItsTargetCreated) {
    TempDir dir;
    std::filesystem::create_symlink("new.log", dir.File("quorvex.log"));
    LogFile log(dir.path());
    EXPECT_TRUE(IsOk(log.CheckFileKind()));
    ASSERT_TRUE(IsOk(log.Append("NEW")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("quorvex.log")));
    EXPECT_EQ(ReadFile(dir.File("new.log")), LogEntry("NEW"));

    std::filesystem::create_symlink("missing/x.log", dir.File("other"));
    std::filesystem::remove(dir.File("quorvex.log"));
    std::filesystem::rename(dir.File("other"), dir.File("quorvex.log"));
    LogFile lost(dir.path());
    FileStatus failure = lost.Append("NEW");
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(failure.error().Describe(),
              "open " + dir.path() + "/missing/x.log: No such file or directory");
}

// A FIFO with and without a reader, /dev/null and /dev/zero behind links: each
// is refused by name, and no call waits on it.
TEST(LogOddFiles, OtherThanARegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        const char* target;
        const char* kind;
        bool heldOpen;
    };
    const Case cases[] = {
        {"fifo", "it is a FIFO (named pipe), not a regular file", false},
        {"fifo", "it is a FIFO (named pipe), not a regular file", true},
        {"/dev/null", "it is a character device, not a regular file", false},
        {"/dev/zero", "it is a character device, not a regular file", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.File("quorvex.log"));
        std::filesystem::create_symlink(c.target, dir.File("quorvex.log"));
        const int reader =
            c.heldOpen ? ::open(dir.File("fifo").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        LogFile log(dir.path());
        FileStatus kind = log.CheckFileKind();
        ASSERT_FALSE(kind.ok()) << c.target;
        EXPECT_EQ(kind.error().Reason(), c.kind);
        EXPECT_FALSE(log.Load().ok()) << c.target;
        EXPECT_FALSE(log.Append("NEW").ok()) << c.target;
        EXPECT_FALSE(log.Rewrite(Lines{"NEW"}).ok()) << c.target;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("quorvex.log")));
        if (reader >= 0) {
            char byte;
            EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
            ::close(reader);
        }
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null was replaced";
}

std::optional<uid_t> NobodyWhenRoot() {
    if (::geteuid() != 0) return std::nullopt;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return std::nullopt;
    return nobody->pw_uid;
}

TEST(LogOddFiles, RewriteAsRootKeepsTheOwner) {
    const auto nobody = NobodyWhenRoot();
    if (!nobody) GTEST_SKIP() << "needs root and a user nobody to own the log";
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries(kBefore));
    ASSERT_EQ(::chown(dir.File("quorvex.log").c_str(), *nobody, *nobody), 0);
    ASSERT_EQ(::chmod(dir.File("quorvex.log").c_str(), 0644), 0);
    LogFile log(dir.path());
    ASSERT_TRUE(IsOk(log.Rewrite(Lines{kBefore[1]})));
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("quorvex.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, *nobody);
    EXPECT_EQ(info.st_gid, static_cast<gid_t>(*nobody));
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// The process may not give the file away: the log stays as it was and the
// error says why.
TEST(LogOddFiles, OwnerThatCannotBeKeptLeavesTheLog) {
    const auto nobody = NobodyWhenRoot();
    if (!nobody) GTEST_SKIP() << "needs root and a user nobody to own the log";
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries(kBefore));
    ASSERT_EQ(::chown(dir.File("quorvex.log").c_str(), *nobody, *nobody), 0);
    FaultyFileOps ops;
    ops.FailEvery(FileOp::Fchown, EPERM);
    LogFile log(dir.path(), ops);
    FileStatus failure = log.Rewrite(Lines{kBefore[1]});
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(failure.error().Reason(),
              "its owner or group cannot be kept (Operation not permitted), so it was left as it "
              "was");
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries(kBefore));
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"quorvex.log"}));
}

}  // namespace
}  // namespace qx
