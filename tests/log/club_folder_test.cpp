// SPDX-License-Identifier: GPL-3.0-or-later
// The club folder with real files in it: stations found by their logs, the
// own station left out, bad station folders (garbage, a 2 GB sparse log, a
// FIFO, an unreadable log, symbolic links that loop) skipped and named while
// the others are read, a log replaced by a shorter one, a new station, and
// Syncthing's conflict copies of the own log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/club/club.h"
#include "log/contact_line.h"
#include "platform/testing/faulty_file_ops.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

std::string Entry(const char* call, const char* bandMode = "20m CW") {
    return LogEntry(ContactLine(call, "3A CT", "14:05:07 06-27-2026", bandMode, "Y"));
}

class ClubFolder : public ::testing::Test {
protected:
    void SetUp() override {
        Station("own", Entry("OWN1"));
        Station("a", Entry("W1AW") + Entry("K9XYZ", "40m SSB"));
        Station("b", Entry("N0CALL"));
    }
    std::string Folder(const std::string& name) const { return dir_.File(name); }
    void Station(const std::string& name, const std::string& log,
                 const std::string& file = "quorvex.log") {
        fs::create_directories(Folder(name));
        WriteFile(Folder(name) + "/" + file, log);
    }
    // Replaces a station's log the way Syncthing does: a new file renamed over it.
    void Replace(const std::string& name, const std::string& log) {
        WriteFile(Folder(name) + "/.syncthing.quorvex.log.tmp", log);
        fs::rename(Folder(name) + "/.syncthing.quorvex.log.tmp", Folder(name) + "/quorvex.log");
    }
    Club Make(FileOps& ops = DefaultFileOps()) {
        return Club(dir_.path(), Folder("own"), "own", ops);
    }
    // Waits (at most 5 s) for the watcher and takes what it brought.
    static bool WaitForChanges(Club& club) {
        struct pollfd p {
            club.WatchFd(), POLLIN, 0
        };
        if (::poll(&p, 1, 5000) != 1) return false;
        return club.OnWatchReadable();
    }
    static bool Has(const Club& club, const char* call) {
        return !club.Index().Lookup(call).empty();
    }
    static std::vector<std::string> SkippedNames(const Club& club) {
        std::vector<std::string> names;
        for (const auto& s : club.Skipped()) names.push_back(s.name);
        return names;
    }

    TempDir dir_;
};

TEST_F(ClubFolder, ReadsEveryOtherStationAndLeavesTheOwnOneToTheProgram) {
    Station("C", Entry("VE3ABC"), "QUORVEX.LOG");
    fs::create_directories(Folder("no-log-here"));
    Station(".stfolder", Entry("HIDDEN"));
    Club club = Make();
    club.Start();
    EXPECT_EQ(club.StationNames(), (std::vector<std::string>{"C", "a", "b"}));
    EXPECT_TRUE(Has(club, "w1aw"));
    EXPECT_TRUE(Has(club, "VE3ABC"));
    EXPECT_FALSE(Has(club, "OWN1"));
    EXPECT_FALSE(Has(club, "HIDDEN"));
    EXPECT_TRUE(club.TakeMessages().empty());

    const ClubScan scan = ScanClubFolder(dir_.path(), Folder("own"));
    ASSERT_EQ(scan.stations.size(), 3u);
    EXPECT_EQ(scan.stations[0].logPath, Folder("C") + "/QUORVEX.LOG");
}

TEST_F(ClubFolder, BadStationFoldersAreSkippedAndNamedWhileTheOthersAreRead) {
    Station("garbage", std::string("\x7f"
                                   "ELF\x02\x01\x01\0\0\0binary",
                                   17));
    Station("text", "Dear club,\r\nthe tent opens at nine.\r\nBring chairs.\r\n");
    fs::create_directories(Folder("sparse"));
    {
        const int fd =
            ::open((Folder("sparse") + "/quorvex.log").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
        ::close(fd);
    }
    fs::create_directories(Folder("fifo"));
    ASSERT_EQ(::mkfifo((Folder("fifo") + "/quorvex.log").c_str(), 0644), 0);
    fs::create_directories(Folder("looplog"));
    fs::create_symlink("quorvex.log", Folder("looplog") + "/quorvex.log");
    fs::create_directory_symlink("loopdir", Folder("loopdir"));

    Club club = Make();
    club.Start();
    EXPECT_EQ(club.StationNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Has(club, "W1AW"));
    EXPECT_EQ(SkippedNames(club), (std::vector<std::string>{"fifo", "garbage", "loopdir", "looplog",
                                                            "sparse", "text"}));
    const std::vector<std::string> messages = club.TakeMessages();
    auto said = [&](const std::string& text) {
        for (const auto& m : messages)
            if (m == text) return true;
        return false;
    };
    EXPECT_TRUE(said("station fifo skipped: a FIFO (named pipe)"));
    EXPECT_TRUE(said("station garbage skipped: not a log"));
    EXPECT_TRUE(said("station text skipped: not a log"));
    EXPECT_TRUE(said("station sparse skipped: 2048 MiB, too large"));
    EXPECT_TRUE(said("station looplog skipped: a link loop"));
    EXPECT_TRUE(said("station loopdir skipped: a link loop"));
    // Looked at again, a station still skipped is not named twice.
    club.RescanAll();
    EXPECT_TRUE(club.TakeMessages().empty());
}

TEST_F(ClubFolder, AStationOfTheOwnNameElsewhereIsSkippedAndLeavesTheOwnContacts) {
    TempDir elsewhere;
    fs::create_directories(elsewhere.File("own"));
    Club club(dir_.path(), elsewhere.File("own"), "own");
    const std::string line = ContactLine("MINE", "1A", "14:05:07 06-27-2026", "20m CW", "Y");
    club.Index().Add(club.OwnStation(), line);
    club.Start();
    EXPECT_EQ(SkippedNames(club), (std::vector<std::string>{"own"}));
    EXPECT_TRUE(Has(club, "MINE"));
    EXPECT_FALSE(Has(club, "OWN1"));
}

TEST_F(ClubFolder, AnUnreadableLogIsSkippedWithTheSystemsReason) {
    FaultyFileOps ops;
    ops.FailEvery(FileOp::Read, EIO);
    Club club = Make(ops);
    club.Start();
    EXPECT_TRUE(club.StationNames().empty());
    const auto messages = club.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "station a skipped: unreadable, Input/output error");
    ops.Disarm();
    club.RescanAll();
    EXPECT_EQ(club.TakeMessages(),
              (std::vector<std::string>{"station a is read again", "station b is read again"}));
    EXPECT_TRUE(Has(club, "W1AW"));
}

TEST_F(ClubFolder, AnUnreadableFileIsSkippedByItsPermissions) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    ::chmod((Folder("a") + "/quorvex.log").c_str(), 0);
    Club club = Make();
    club.Start();
    EXPECT_EQ(club.StationNames(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(club.TakeMessages().front(), "station a skipped: unreadable, Permission denied");
}

TEST_F(ClubFolder, ChangesArriveThroughTheWatcher) {
    Club club = Make();
    club.Start();
    ASSERT_GE(club.WatchFd(), 0);

    // Renamed over the old log, shorter: the station's contacts are the new log's.
    Replace("a", Entry("K9XYZ", "40m SSB"));
    ASSERT_TRUE(WaitForChanges(club));
    EXPECT_FALSE(Has(club, "W1AW"));
    EXPECT_TRUE(Has(club, "K9XYZ"));

    // Appended in place.
    {
        std::FILE* f = std::fopen((Folder("b") + "/quorvex.log").c_str(), "ab");
        std::fputs(Entry("KA1ZZZ").c_str(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(WaitForChanges(club));
    EXPECT_TRUE(Has(club, "KA1ZZZ"));

    // A new station folder, its log arriving after it.
    fs::create_directories(Folder("gota"));
    WaitForChanges(club);
    WriteFile(Folder("gota") + "/.syncthing.quorvex.log.tmp", Entry("GOTA1"));
    fs::rename(Folder("gota") + "/.syncthing.quorvex.log.tmp", Folder("gota") + "/quorvex.log");
    for (int i = 0; i < 3 && !Has(club, "GOTA1"); ++i) WaitForChanges(club);
    EXPECT_TRUE(Has(club, "GOTA1"));

    // A station folder removed takes its contacts with it.
    fs::remove_all(Folder("b"));
    ASSERT_TRUE(WaitForChanges(club));
    EXPECT_FALSE(Has(club, "N0CALL"));
}

TEST_F(ClubFolder, ConflictCopiesOfTheOwnLogAreNamedAtStartAndWhenTheyAppear) {
    WriteFile(Folder("own") + "/quorvex.sync-conflict-20260627-140506-ABCDEFG.log", Entry("X"));
    Club club = Make();
    club.Start();
    EXPECT_EQ(club.TakeMessages(),
              (std::vector<std::string>{"CONFLICT COPY 20260627-140506-ABCDEFG.log"}));
    WriteFile(Folder("own") + "/QUORVEX.sync-conflict-20260627-150000-HIJKLMN.LOG", Entry("Y"));
    WaitForChanges(club);
    const auto messages = club.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "CONFLICT COPY 20260627-150000-HIJKLMN.LOG");
    EXPECT_EQ(club.Conflicts().size(), 2u);
}

}  // namespace
}  // namespace qx
