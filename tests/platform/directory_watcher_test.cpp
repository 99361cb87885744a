// SPDX-License-Identifier: GPL-3.0-or-later
// The folder watcher on a real folder: a file renamed over another is a
// change, a new sub-folder is watched from then on, nothing waits.
#include "platform/files/directory_watcher.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

FolderChanges WaitAndCollect(DirectoryWatcher& watcher) {
    struct pollfd p {
        watcher.Fd(), POLLIN, 0
    };
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    return watcher.Collect();
}

TEST(DirectoryWatcher, RenamesOverAFileAndNewFoldersAreChanges) {
    TempDir dir;
    fs::create_directories(dir.File("a"));
    WriteFile(dir.File("a/quorvex.log"), "old");
    auto watcher = DirectoryWatcher::Open(dir.path());
    ASSERT_TRUE(watcher.ok());
    EXPECT_TRUE(watcher.value().Collect().Empty());  // nothing yet, and no wait

    WriteFile(dir.File("a/.tmp"), "new");
    fs::rename(dir.File("a/.tmp"), dir.File("a/quorvex.log"));
    FolderChanges changes = WaitAndCollect(watcher.value());
    ASSERT_EQ(changes.files.count("a"), 1u);
    EXPECT_EQ(changes.files["a"].count("quorvex.log"), 1u);
    EXPECT_FALSE(changes.foldersChanged);

    fs::create_directories(dir.File("b"));
    EXPECT_TRUE(WaitAndCollect(watcher.value()).foldersChanged);
    WriteFile(dir.File("b/quorvex.log"), "first");
    changes = WaitAndCollect(watcher.value());
    EXPECT_EQ(changes.files["b"].count("quorvex.log"), 1u);

    // A plain file in the watched folder is no folder change.
    WriteFile(dir.File("station.toml"), "x");
    fs::remove_all(dir.File("a"));
    changes = WaitAndCollect(watcher.value());
    EXPECT_TRUE(changes.foldersChanged);
}

TEST(DirectoryWatcher, AFolderAddedAloneReportsItsFilesAndNotItsSubFolders) {
    TempDir dir;
    fs::create_directories(dir.File("logs/deeper"));
    auto watcher = DirectoryWatcher::OpenForFolders();
    ASSERT_TRUE(watcher.ok());
    watcher.value().AddFolder(dir.File("logs"));
    watcher.value().AddFolder(dir.File("logs"));    // once is enough
    watcher.value().AddFolder(dir.File("absent"));  // nothing comes of it
    {
        // A write to a file that stays open is a change already.
        std::FILE* log = std::fopen(dir.File("logs/a.log").c_str(), "w");
        ASSERT_NE(log, nullptr);
        std::fputs("one", log);
        std::fflush(log);
        FolderChanges changes = WaitAndCollect(watcher.value());
        EXPECT_EQ(changes.files[dir.File("logs")].count("a.log"), 1u);
        std::fclose(log);
    }
    watcher.value().Collect();
    WriteFile(dir.File("logs/deeper/b.log"), "x");  // below the folder: not watched
    fs::create_directories(dir.File("logs/new"));
    FolderChanges changes = WaitAndCollect(watcher.value());
    EXPECT_TRUE(changes.foldersChanged);
    EXPECT_EQ(changes.files.count(dir.File("logs/deeper")), 0u);
    fs::remove_all(dir.File("logs"));
    EXPECT_TRUE(WaitAndCollect(watcher.value()).foldersChanged);
}

TEST(DirectoryWatcher, AMissingFolderSaysWhy) {
    auto watcher = DirectoryWatcher::Open("/nonexistent/club");
    ASSERT_FALSE(watcher.ok());
    EXPECT_EQ(watcher.error().error, ENOENT);
}

}  // namespace
}  // namespace qx
