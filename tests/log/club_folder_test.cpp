// SPDX-License-Identifier: GPL-3.0-or-later
// The club folder with real files in it: stations found by their logs, the
// own station left out, bad station folders (garbage, a 2 GB sparse log, a
// FIFO, an unreadable log, symbolic links that loop) skipped and named while
// the others are read, a log replaced by a shorter one, a new station, and
// Syncthing's conflict copies of the own log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "log/club/club.h"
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

    // A station folder that arrives as a link into the club folder is a
    // station too; one that links out of it is skipped and said, and one that
    // links to the own folder is not, and the own log is not read as another's.
    fs::create_directories(Folder(".moved"));
    fs::rename(Folder("a"), Folder(".moved/a"));
    WaitForChanges(club);
    fs::create_directory_symlink(Folder(".moved/a"), Folder("linked"));
    ASSERT_TRUE(WaitForChanges(club));
    EXPECT_TRUE(Has(club, "K9XYZ"));
    fs::remove(Folder("linked"));
    ASSERT_TRUE(WaitForChanges(club));
    EXPECT_FALSE(Has(club, "K9XYZ"));
    TempDir away;
    fs::rename(Folder(".moved/a"), away.File("a"));
    WaitForChanges(club);
    club.TakeMessages();
    fs::create_directory_symlink(away.File("a"), Folder("away"));
    WaitForChanges(club);  // nothing read: no contact changes
    EXPECT_FALSE(Has(club, "K9XYZ"));
    EXPECT_EQ(club.TakeMessages(),
              (std::vector<std::string>{"station away skipped: a link out of the club folder"}));
    fs::remove(Folder("away"));
    WaitForChanges(club);
    fs::create_directory_symlink(Folder("own"), Folder("a"));
    WaitForChanges(club);
    EXPECT_FALSE(Has(club, "OWN1"));
    const std::vector<std::string> names = club.StationNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "a"), 0);
}

TEST_F(ClubFolder, AClubFolderThatGoesIsSaidAndWatchedAgainWhenItIsBack) {
    TempDir field;
    const std::string club = field.File("FieldDay");
    fs::create_directories(club + "/x");
    WriteFile(club + "/x/quorvex.log", Entry("W1XX"));
    Club watched(club, Folder("own"), "own");
    watched.Start();
    ASSERT_TRUE(Has(watched, "W1XX"));
    ASSERT_TRUE(watched.TakeMessages().empty());

    // Renamed away (as an unmount or a removal leaves it): said, and the
    // contacts read stay for the dupe notice.
    fs::rename(club, field.File("gone"));
    WaitForChanges(watched);
    std::vector<std::string> said = watched.TakeMessages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "club folder not watched: it was removed, renamed or unmounted");
    EXPECT_TRUE(said[1].starts_with("club folder unreadable: ")) << said[1];
    EXPECT_TRUE(Has(watched, "W1XX"));
    EXPECT_FALSE(watched.KeepWatching());
    EXPECT_TRUE(watched.TakeMessages().empty());

    // Back: read again at the minute's check, and watched as before.
    fs::rename(field.File("gone"), club);
    WriteFile(club + "/x/quorvex.log", Entry("W1XX") + Entry("K1NEW"));
    EXPECT_TRUE(watched.KeepWatching());
    EXPECT_TRUE(Has(watched, "K1NEW"));
    said = watched.TakeMessages();
    EXPECT_EQ(said,
              (std::vector<std::string>{"club folder watched again", "club folder read again"}));
    fs::create_directories(club + "/y");
    WaitForChanges(watched);
    WriteFile(club + "/y/quorvex.log", Entry("N2YYY"));
    for (int i = 0; i < 3 && !Has(watched, "N2YYY"); ++i) WaitForChanges(watched);
    EXPECT_TRUE(Has(watched, "N2YYY"));
}

// In a child of its own user namespace, whose limit of inotify watches is
// set to 3 without touching the machine's: the root and two station folders
// are watched, the others are named and looked at by the minute's check.
int WatchLimitChild(const std::string& folder, const std::string& own) {
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER) != 0) return 77;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    {
        std::ofstream limit("/proc/sys/user/max_inotify_watches");
        limit << "3";
        limit.close();
        if (!limit) return 77;
    }
    Club club(folder, own, "own");
    club.Start();
    const std::vector<std::string> said = club.TakeMessages();
    if (said.size() != 3) return 1;
    for (const std::string& message : said)
        if (!message.ends_with(" not watched: No space left on device, "
                               "raise fs.inotify.max_user_watches"))
            return 2;
    if (club.Index().Lookup("K5EEE").empty()) return 3;
    WriteFile(folder + "/e/quorvex.log", Entry("K5EEE") + Entry("W5NEW"));
    if (!club.KeepWatching() || club.Index().Lookup("W5NEW").empty()) return 4;
    if (!club.TakeMessages().empty()) return 5;  // each named once
    return 0;
}

TEST_F(ClubFolder, StationFoldersPastTheLimitOfWatchesAreNamedAndStillRead) {
    TempDir field;
    const char* calls[] = {"K1AAA", "K2BBB", "K3CCC", "K4DDD", "K5EEE"};
    for (int i = 0; i < 5; ++i) {
        const std::string folder = field.File(std::string(1, static_cast<char>('a' + i)));
        fs::create_directories(folder);
        WriteFile(folder + "/quorvex.log", Entry(calls[i]));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(WatchLimitChild(field.path(), Folder("own")));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user namespace to lower the watch limit in";
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
