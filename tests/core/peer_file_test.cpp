// SPDX-License-Identifier: GPL-3.0-or-later
// Another laptop's files in the club folder, as hostile as a file sync lets
// them be: a station log linked to a character device or out of the club
// folder is skipped with its reason and never opened; a file that looks
// regular but is a FIFO on the open descriptor is refused there; marks and
// the station file are read by the same rule, by quorvex-fd too.
#include "core/peer_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/club_folder.h"
#include "core/contact_line.h"
#include "core/station_file.h"
#include "fieldday/station_log.h"
#include "log/club/club.h"
#include "log/club/station_mark.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

// The real file system, with every path opened written down.
class RecordedOpens : public PosixFileOps {
public:
    // The path is noted before the open is tried, so a failed attempt counts as well.
    int Open(const char* path, int flags, mode_t mode) override {
        opened.emplace_back(path);
        return PosixFileOps::Open(path, flags, mode);
    }
    // Matches any part of a recorded path, so a test can ask for a file name or for a whole
    // folder.
    bool Opened(const std::string& name) const {
        for (const std::string& path : opened)
            if (path.find(name) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> opened;
};

// Says every path is a regular file, as a file swapped between the look and
// the open would seem.
class RegularSeeming : public PosixFileOps {
public:
    // Disguises a FIFO in the answer to Lstat and leaves other types as they are. No other call is
    // overridden here, so a look at the open descriptor still sees the real type.
    int Lstat(const char* path, struct stat* info) override {
        const int result = PosixFileOps::Lstat(path, info);
        if (result == 0 && S_ISFIFO(info->st_mode)) info->st_mode = S_IFREG | 0644;
        return result;
    }
};

// The text of a log with a single contact, enough for a station's log to be worth reading.
std::string Log() {
    return LogEntry(ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m CW", "Y"));
}

// Builds a club with one plain log (a), one linked to a device (dev), one linked to a second
// temporary folder (out) and one linked within the club (inside); own has no log. Each test gets a
// fresh pair of folders, so the links it adds do not reach the others.
class PeerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"own", "a", "dev", "out", "inside"})
            fs::create_directories(club.File(name));
        WriteFile(club.File("a/quorvex.log"), Log());
        WriteFile(away.File("secret"), Log());
        fs::create_symlink("/dev/null", club.File("dev/quorvex.log"));
        fs::create_symlink(away.File("secret"), club.File("out/quorvex.log"));
        // A relative target is resolved from the folder of the link, so this leads to
        // a/quorvex.log and stays in the club.
        fs::create_symlink("../a/quorvex.log", club.File("inside/quorvex.log"));
    }
    TempDir club;
    TempDir away;
};

TEST_F(PeerFiles, ALogLinkedToADeviceOrOutOfTheClubIsSkippedUnopened) {
    RecordedOpens ops;
    Club watched(club.path(), club.File("own"), "own", ops);
    watched.Start();
    // A link as such is no reason to skip a station: inside is kept because its target lies in the
    // club.
    EXPECT_EQ(watched.StationNames(), (std::vector<std::string>{"a", "inside"}));
    const std::vector<SkippedStation> skipped = watched.Skipped();
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].name, "dev");
    EXPECT_EQ(skipped[0].reason, "a link out of the club folder");
    EXPECT_EQ(skipped[1].name, "out");
    EXPECT_EQ(skipped[1].reason, "a link out of the club folder");
    const std::vector<std::string> said = watched.TakeMessages();
    EXPECT_NE(
        std::find(said.begin(), said.end(), "station dev skipped: a link out of the club folder"),
        said.end());
    // An open through a link records the path of the link, not of its target, so both are asked
    // for. The last check, on a log that must be read, shows that the recorder was in use.
    EXPECT_FALSE(ops.Opened("/dev/null"));
    EXPECT_FALSE(ops.Opened("secret"));
    EXPECT_FALSE(ops.Opened("dev/quorvex.log"));
    EXPECT_FALSE(ops.Opened("out/quorvex.log"));
    EXPECT_TRUE(ops.Opened("a/quorvex.log"));
}

TEST_F(PeerFiles, ADeviceInsideTheFolderIsNamedAndNotOpened) {
    // A folder that holds a character device: /dev itself, with /dev/null in it.
    RecordedOpens ops;
    // With /dev as the folder the path does not lead out of it, so the refusal has to come from
    // the file type.
    EXPECT_EQ(PeerFileRefusal(ops, "/dev/null", "/dev"), "a character device");
    auto file = OpenPeerFile(ops, "/dev/null", "/dev");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "a character device");
    EXPECT_TRUE(ops.opened.empty());
    EXPECT_EQ(PeerFileRefusal(ops, club.File("inside/quorvex.log"), club.path()), std::nullopt);
    EXPECT_EQ(PeerFileRefusal(ops, club.File("out/quorvex.log"), club.path()),
              "a link out of the club folder");
    // The path begins with the club's own, but a/../.. climbs to the parent and then enters the
    // other folder; comparing the beginning of the text would let it pass.
    EXPECT_EQ(
        PeerFileRefusal(
            ops, club.File("a/../../" + fs::path(away.path()).filename().string() + "/secret"),
            club.path()),
        "a link out of the club folder");
}

TEST_F(PeerFiles, TheTypeIsCheckedAgainOnTheOpenDescriptor) {
    ASSERT_EQ(::mkfifo(club.File("a/fifo").c_str(), 0644), 0);
    RegularSeeming ops;
    // The disguise gets the FIFO past the look at the path, so the refusal below can only come
    // after the open. A plain blocking open for reading would hang here, as nobody writes to the
    // FIFO.
    EXPECT_EQ(PeerFileRefusal(ops, club.File("a/fifo"), club.path()), std::nullopt);
    auto file = OpenPeerFile(ops, club.File("a/fifo"), club.path());
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "a FIFO (named pipe)");
}

TEST_F(PeerFiles, MarksAndTheStationFileLinkedOutAreNotRead) {
    WriteFile(away.File("station.toml"),
              "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
              "power_source = \"battery\"\ntime_zone = \"America/Chicago\"\n");
    WriteFile(away.File("mark"), "laptop = \"x\"\n");
    fs::create_symlink(away.File("station.toml"), club.File("station.toml"));
    fs::create_symlink(away.File("mark"), club.File("a/" + std::string(kStationMarkName)));
    fs::create_symlink("/dev/null", club.File("out/" + std::string(kStationMarkName)));
    RecordedOpens ops;
    EXPECT_FALSE(StationFileTimeZone(club.path(), ops).has_value());
    EXPECT_FALSE(ReadStationMark(club.File("a"), ops).has_value());
    EXPECT_FALSE(ReadStationMark(club.File("out"), ops).has_value());
    EXPECT_FALSE(ops.Opened(away.path()));
    EXPECT_FALSE(ops.Opened("/dev/null"));
    // This also matches the link's own path in the club, so it has to come before the real file is
    // put there and read through the same recorder.
    EXPECT_FALSE(ops.Opened("station.toml"));
    // The same file in the club folder is read.
    fs::remove(club.File("station.toml"));
    fs::copy_file(away.File("station.toml"), club.File("station.toml"));
    EXPECT_EQ(StationFileTimeZone(club.path(), ops), "America/Chicago");
}

TEST_F(PeerFiles, QuorvexFdTakesNoStationFileOrLogLinkedOutOfTheClub) {
    WriteFile(away.File("station.toml"), "call = \"W1AW\"\n");
    fs::create_symlink(away.File("station.toml"), club.File("station.toml"));
    const fs::path before = fs::current_path();
    // Neither FindStationFile("") nor DefaultLogPaths is given a folder; they look in the current
    // one. That is shared by the whole process, so the results are gathered first and compared
    // after the change back.
    fs::current_path(club.path());
    std::string refused;
    try {
        (void)fd::FindStationFile("");
    } catch (const fd::InputError& error) {
        // If nothing is thrown, refused stays empty and the comparison below fails.
        refused = error.what();
    }
    const std::vector<std::string> logs = fd::DefaultLogPaths();
    // A path named outright is taken even though it lies outside the club; the rule binds only the
    // file found by default.
    const auto named = fd::FindStationFile(away.File("station.toml"));
    fs::current_path(before);
    EXPECT_EQ(refused,
              "cannot read station.toml: a link out of the club folder (name it with --station "
              "to read it all the same)");
    EXPECT_EQ(logs, (std::vector<std::string>{"a/quorvex.log", "inside/quorvex.log"}));
    EXPECT_EQ(named, away.File("station.toml"));
}

TEST(RealPath, FollowsEveryLinkOnTheWay) {
    TempDir dir;
    fs::create_directories(dir.File("x/y"));
    fs::create_directory_symlink("x/y", dir.File("l"));
    fs::create_symlink("..", dir.File("x/y/up"));
    fs::create_symlink("loop", dir.File("loop"));
    // The temporary folder may itself be reached through a link, so the expected paths start from
    // its canonical form.
    const std::string real = fs::canonical(dir.path()).string();
    // Step by step: l leads to x/y, up goes back to x, y enters x/y again, the dot changes
    // nothing, and f is kept though no such file exists.
    EXPECT_EQ(RealPath(DefaultFileOps(), dir.File("l/up/y/./f")).value(), real + "/x/y/f");
    // The link is followed before the .. is applied: l is x/y, its parent is x, so the result is
    // x/y. Shortening the text first would give y directly under the folder.
    EXPECT_EQ(RealPath(DefaultFileOps(), dir.File("l/../y")).value(), real + "/x/y");
    // A link to itself must end in an error instead of being followed forever.
    auto loop = RealPath(DefaultFileOps(), dir.File("loop/f"));
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error().error, ELOOP);
}

}  // namespace
}  // namespace qx
