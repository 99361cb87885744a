// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

ContentProducer Writes(std::string bytes) {
    return [bytes = std::move(bytes)](ContentWriter& out) { out.Append(bytes); };
}

TEST(TextFile, ErrorCarriesTheSystemReason) {
    const FileError error{ENOSPC, "write", "./quorvex.log"};
    EXPECT_EQ(error.Reason(), "No space left on device");
    EXPECT_EQ(error.Describe(), "write ./quorvex.log: No space left on device");
}

TEST(TextFile, ReadsAllBytesOrSaysWhy) {
    TempDir dir;
    const std::string bytes = std::string("A\0B\r\n", 5) + std::string(200000, 'x');
    WriteFile(dir.File("data"), bytes);
    auto read = ReadAllBytes(DefaultFileOps(), dir.File("data"));
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    EXPECT_EQ(read.value(), bytes);

    auto missing = ReadAllBytes(DefaultFileOps(), dir.File("none"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().error, ENOENT);
    EXPECT_EQ(missing.error().path, dir.File("none"));

    auto directory = ReadAllBytes(DefaultFileOps(), dir.path());
    ASSERT_FALSE(directory.ok());
    EXPECT_EQ(directory.error().error, EISDIR);
}

TEST(TextFile, AppendCreatesThenAdds) {
    TempDir dir;
    ASSERT_TRUE(AppendDurably(DefaultFileOps(), dir.path(), "log", "one\r\n").ok());
    auto stamp = AppendDurably(DefaultFileOps(), dir.path(), "log", "two\r\n");
    ASSERT_TRUE(stamp.ok()) << stamp.error().Describe();
    EXPECT_EQ(ReadFile(dir.File("log")), "one\r\ntwo\r\n");
    EXPECT_EQ(stamp.value().size, 10);
}

TEST(TextFile, AppendIntoAMissingDirectoryFails) {
    TempDir dir;
    auto result = AppendDurably(DefaultFileOps(), dir.File("gone"), "log", "x");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().error, ENOENT);
}

TEST(TextFile, ReplaceWritesLargeContentWholeAndKeepsPermissions) {
    TempDir dir;
    WriteFile(dir.File("log"), "old");
    ASSERT_EQ(::chmod(dir.File("log").c_str(), 0640), 0);
    std::string expected;
    auto stamp = ReplaceAtomically(DefaultFileOps(), dir.path(), "log", TemporaryNamePrefix("log"),
                                   [&](ContentWriter& out) {
                                       for (int i = 0; i < 20000; ++i) {
                                           const std::string piece = std::to_string(i) + "\r\n";
                                           expected += piece;
                                           out.Append(piece);
                                       }
                                       const std::string big(100000, 'b');
                                       expected += big;
                                       out.Append(big);
                                   });
    ASSERT_TRUE(stamp.ok()) << stamp.error().Describe();
    EXPECT_EQ(ReadFile(dir.File("log")), expected);
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileStamp::Of(info), stamp.value());
    EXPECT_EQ(testing::NamesIn(dir.path()).size(), 1u);
}

TEST(TextFile, ReplaceCreatesAMissingFileAndLeavesEmptyContentEmpty) {
    TempDir dir;
    ASSERT_TRUE(
        ReplaceAtomically(DefaultFileOps(), dir.path(), "log", ".log.tmp-", Writes("")).ok());
    EXPECT_TRUE(std::filesystem::exists(dir.File("log")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("log")), 0u);
}

TEST(TextFile, ReplaceRefusesADirectoryInThePlaceOfTheFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("log"));
    auto result = ReplaceAtomically(DefaultFileOps(), dir.path(), "log", ".log.tmp-", Writes("x"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().error, EISDIR);
    EXPECT_EQ(testing::NamesIn(dir.path()).size(), 1u);
}

TEST(TextFile, DirectoryLockIsExclusive) {
    TempDir dir;
    auto first = DirectoryLock::Acquire(DefaultFileOps(), dir.path());
    ASSERT_TRUE(first.ok()) << first.error().error.Describe();
    auto second = DirectoryLock::Acquire(DefaultFileOps(), dir.path());
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(second.error().heldByAnotherCopy);
    EXPECT_EQ(testing::NamesIn(dir.path()).size(), 0u);

    auto missing = DirectoryLock::Acquire(DefaultFileOps(), dir.File("none"));
    ASSERT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().heldByAnotherCopy);
    EXPECT_EQ(missing.error().error.error, ENOENT);
}

TEST(TextFile, DirectoryLockIsReleasedWithTheObject) {
    TempDir dir;
    { auto first = DirectoryLock::Acquire(DefaultFileOps(), dir.path()); }
    EXPECT_TRUE(DirectoryLock::Acquire(DefaultFileOps(), dir.path()).ok());
}

}  // namespace
}  // namespace qx
