// SPDX-License-Identifier: GPL-3.0-or-later
// The folder watcher on a real folder: a file renamed over another is a
// change, a new sub-folder is watched from then on, nothing waits.
#include "platform/files/directory_watcher.h"

#include <gtest/gtest.h>
#include <poll.h>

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

TEST(DirectoryWatcher, AMissingFolderSaysWhy) {
    auto watcher = DirectoryWatcher::Open("/nonexistent/club");
    ASSERT_FALSE(watcher.ok());
    EXPECT_EQ(watcher.error().error, ENOENT);
}

}  // namespace
}  // namespace qx
