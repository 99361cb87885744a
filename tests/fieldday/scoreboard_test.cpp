// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard's parts without the network: the board's figures on the
// club fixture, the request-head scan, which logs a directory stands for,
// and the watch on them with real files and inotify.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/contact_line.h"
#include "fieldday/serve/board.h"
#include "fieldday/serve/log_sources.h"
#include "fieldday/serve/log_watch.h"
#include "fieldday/serve/request_head.h"
#include "fieldday/station_log.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::ClubEntry;
using testing::ClubStation;

// The board of the club fixture at a fixed moment, 12:00 UTC on the second day, so that
// `generated` can be compared as text. BoardJson gets pointers to the three locals and has to be
// done with them when this returns. The made-up problem holds quotes, to show that they come out
// escaped.
std::string ClubBoard() {
    const FieldDayEntry entry = ClubEntry();
    const Station station = ClubStation();
    const Score score = ScoreEntry(entry, &station);
    return BoardJson({.entry = &entry,
                      .score = &score,
                      .station = &station,
                      .problems = {"b/quorvex.log: \"cannot\" read"},
                      .now = date::sys_days(date::June / 28 / 2026) + std::chrono::hours(12)});
}

TEST(ScoreboardBoard, CarriesTheScoreOfScoreJsonAndTheFiguresThePageDraws) {
    const std::string board = ClubBoard();
    const Station station = ClubStation();
    std::string score = ScoreJson(ScoreEntry(ClubEntry(), &station));
    score.pop_back();  // its line end
    // The text of ScoreJson has to stand in the board byte for byte, followed by a comma; a second
    // way of writing the same figures would fail here.
    EXPECT_NE(board.find("\"score\": " + score + ","), std::string::npos) << board;
    // The server sends the board as the `data:` line of an event, where a line break would end the
    // field early.
    EXPECT_EQ(board.find('\n'), std::string::npos) << "one line, one event";
    // Each part is looked for on its own, so their order in the board is not checked, only the
    // order inside a part.
    for (const char* part : {
             "\"generated\": \"2026-06-28T12:00:00Z\"",
             "\"station\": {\"call\": \"W1XYZ\", \"class\": \"3A\", \"section\": \"CT\"",
             "\"period\": {\"start\": \"2026-06-27T18:00:00Z\", \"end\": \"2026-06-28T21:00:00Z\"}",
             // Every band in the rules' order, those without contacts too.
             "\"bands\": [{\"band\": \"160m\", \"cw\": 0, \"digital\": 0, \"phone\": 0}",
             "{\"band\": \"20m\", \"cw\": 2, \"digital\": 1, \"phone\": 0}",
             // 27 hours; in the first, a's W1AW and K1ABC, b's K1ABC on DATA and the
             // GOTA station's K1ABC (a dupe set of its own); the KH6BB in the
             // period's last minute falls in the last hour.
             "\"counts\": [[2, 1, 0, 1], [0, 0, 0, 0]",
             "[0, 0, 0, 0], [0, 1, 0, 0]]}",
             // Counts are contacts that count; the last contact may be a dupe.
             "{\"name\": \"club-a\", \"contacts\": 3, \"last\": \"2026-06-28T00:30:00Z\"",
             "{\"name\": \"club-b\", \"contacts\": 2, \"last\": \"2026-06-28T20:59:40Z\", "
             "\"gota\": false}",
             "{\"name\": \"club-gota\", \"contacts\": 2, \"last\": \"2026-06-28T01:00:00Z\", "
             "\"gota\": true}",
             "{\"name\": \"CT\", \"worked\": true}",
             "{\"name\": \"EMA\", \"worked\": true}",
             "{\"name\": \"ONS\", \"worked\": true}",
             "{\"name\": \"NNJ\", \"worked\": false}",  // only the contact before the period
             "\"dx_contacts\": 1",
             "\"last\": [{\"time\": \"2026-06-28T20:59:40Z\", \"call\": \"KH6BB\"",
             "\"call\": \"k1abc\", \"exchange\": \"2a ema\", \"band\": \"20m\", \"mode\": \"CW\", "
             "\"station\": \"club-a\", \"dupe\": true}",
             "\"problems\": [\"b/quorvex.log: \\\"cannot\\\" read\"]",
         })
        EXPECT_NE(board.find(part), std::string::npos) << part << "\n" << board;
    EXPECT_EQ(board.find("\"call\": \"N2XYZ\""), std::string::npos)
        << "invalid contacts are not shown";
}

TEST(ScoreboardBoard, ShowsAtMostTenContactsAndNoStationWithoutAFile) {
    std::vector<StationLog> logs{{.name = "x.log", .entries = {}, .station = "x"}};
    // Thirty contacts from 14:00 to 14:29 New York summer time, which is 18:00 to 18:29 UTC, so
    // the first falls on the period's opening second. Minutes below ten get a leading zero to keep
    // the stamp's width.
    for (int minute = 0; minute < 30; ++minute)
        logs[0].entries.push_back(
            "W" + std::to_string(minute) + "AA      1A CT     14:" + (minute < 10 ? "0" : "") +
            std::to_string(minute) + ":00 06-27-2026  20m CW                Y");
    const FieldDayEntry entry = MergeLogs(logs, LocalZone::Named("America/New_York"), std::nullopt);
    // Without a station there is nothing to claim a score for: both `station` and `claimed_score`
    // are expected as null below.
    const Score score = ScoreEntry(entry, nullptr);
    const std::string board = BoardJson({.entry = &entry, .score = &score});
    // The bracket matters: each station has a `last` of its own, a time in quotes, and the search
    // must pass over those to the list of contacts. Cutting there also leaves out the `call` keys
    // that come earlier.
    const std::string last = board.substr(board.find("\"last\": ["));
    std::size_t shown = 0;
    for (std::size_t at = last.find("\"call\""); at != std::string::npos;
         at = last.find("\"call\"", at + 1))
        ++shown;
    EXPECT_EQ(shown, kBoardLastContacts);
    // W29AA was logged at 14:29, the latest of the thirty, so a board that kept the first ten
    // would lack it.
    EXPECT_NE(last.find("\"call\": \"W29AA\""), std::string::npos) << "newest first";
    EXPECT_NE(board.find("\"station\": null"), std::string::npos);
    EXPECT_NE(board.find("\"claimed_score\": null"), std::string::npos);
}

TEST(ScoreboardBoard, NamesWhoIsAtTheKeyNowByTheLaptopsClockAndTheYouthsFirstContacts) {
    // In UTC, with the clock's 5 minutes taken off, the three contacts are at 18:05, 18:35 and
    // 18:45. The first is K1ABC's, the other two are KD2YTH's.
    StationLog log{.name = "a/quorvex.log",
                   .entries = {ContactLine("N1AA", "2A EMA", "14:10:00 06-27-2026", "20m CW", "N"),
                               ContactLine("N1AB", "2A EMA", "14:40:00 06-27-2026", "40m SSB", "N"),
                               ContactLine("N1AC", "2A EMA", "14:50:00 06-27-2026", "20m CW", "N")},
                   .station = "a"};
    log.operators = {
        .file = "a/quorvex.ops",
        .byTime = {{.local = *ParseStamp("14:00:00 06-27-2026"), .call = "K1ABC"},
                   {.local = *ParseStamp("14:30:00 06-27-2026"), .call = "KD2YTH", .youth = true}}};
    // New York summer time, the clock 5 minutes fast: KD2YTH is on from 18:25 UTC.
    const FieldDayEntry entry = MergeLogs({log},
                                          {LogSetting{.zone = LocalZone::Named("America/New_York"),
                                                      .clockOffset = std::chrono::minutes(5)}},
                                          std::nullopt);
    const Score score = ScoreEntry(entry, nullptr);
    // 14:30 on the laptop is 18:30 UTC by its clock and 18:25 in truth. The cases stand around
    // this second, so an offset left out or added the wrong way shows.
    const date::sys_seconds change =
        date::sys_days(date::June / 27 / 2026) + std::chrono::hours(18) + std::chrono::minutes(25);
    struct Case {
        date::sys_seconds now;
        std::string_view shown;
    };
    // One second before the change K1ABC is still on; at the very second KD2YTH is, so an
    // operator's time includes its start. At 18:55 both of KD2YTH's contacts, 20 and 10 minutes
    // old, lie within the last hour. The last case has `now` at 18:25 and still expects the
    // contact of 18:35: the first contacts are not cut off at `now`.
    const Case cases[] = {
        {change - std::chrono::seconds(1),
         R"("on_now": [{"station": "a", "call": "K1ABC", "youth": false}])"},
        {change, R"("on_now": [{"station": "a", "call": "KD2YTH", "youth": true}])"},
        {change + std::chrono::minutes(30),
         R"({"call": "KD2YTH", "youth": true, "contacts": 2, "last_hour": 2})"},
        {change,
         R"("youth_first": [{"call": "KD2YTH", "time": "2026-06-27T18:35:00Z", "worked": "N1AB", "band": "40m", "mode": "Phone"}])"},
    };
    for (const Case& c : cases) {
        const std::string board = BoardJson({.entry = &entry, .score = &score, .now = c.now});
        EXPECT_NE(board.find(c.shown), std::string::npos) << c.shown << "\n" << board;
    }
}

TEST(ScoreboardRequestHead, FindsTheEndOfTheHeadWithinTheLimit) {
    struct Case {
        std::string received;
        HeadScan::State state;
        // Bytes from the start through the blank line, which is where a body or the next request
        // begins; 0 unless the head is complete.
        std::size_t length;
    };
    const std::string big(kRequestHeadLimit, 'x');
    // The first complete head is 16 bytes of request line, 9 of Host and 2 of blank line: 27,
    // without the body. Bare line feeds end a head too. In the last two, the text around the
    // filler takes 19 bytes before it and 4 after, 23 in all: a filler of the limit less 23 gives
    // a head of exactly the limit, which passes, and one byte more is too large although its end
    // has been received.
    const Case cases[] = {
        {"", HeadScan::State::incomplete, 0},
        {"GET / HTTP/1.1\r\nHost: a\r\n", HeadScan::State::incomplete, 0},
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\nbody", HeadScan::State::complete, 27},
        {"GET / HTTP/1.0\n\n", HeadScan::State::complete, 16},
        {"GET / HTTP/1.1\r\n\r\nGET /x HTTP/1.1\r\n\r\n", HeadScan::State::complete, 18},
        {"GET /" + big, HeadScan::State::tooLarge, 0},
        {"GET / HTTP/1.1\r\nX: " + big.substr(0, kRequestHeadLimit - 23) + "\r\n\r\n",
         HeadScan::State::complete, kRequestHeadLimit},
        {"GET / HTTP/1.1\r\nX: " + big.substr(0, kRequestHeadLimit - 22) + "\r\n\r\n",
         HeadScan::State::tooLarge, 0},
    };
    for (const Case& c : cases) {
        const HeadScan scan = ScanRequestHead(c.received);
        EXPECT_EQ(scan.state, c.state) << c.received.substr(0, 40);
        EXPECT_EQ(scan.length, c.length) << c.received.substr(0, 40);
    }
}

TEST(RequestHead, TakesOutTheRangeFieldsAndKeepsEveryOtherByte) {
    struct Case {
        std::string head;
        std::string kept;
    };
    const std::string manyRanges = [] {
        std::string ranges = "bytes=0-";
        for (int i = 0; i < 600; ++i) ranges += ",0-";
        return ranges;
    }();
    // A field goes with its continuation lines, those that begin with a space or a tab, or the
    // rest of it would be left hanging on the field before. The name is matched in any case and
    // right up to its colon, so `Range :` stays. Line ends are kept as they came.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\nRange: bytes=0-99\r\n\r\n",
         "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"GET / HTTP/1.1\r\nrAnGe: " + manyRanges + "\r\nHost: x\r\n\r\n",
         "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"GET / HTTP/1.1\nIf-Range: \"a\"\nRange: bytes=1-2,\n 3-4\n\tHost-ish\nHost: x\n\n",
         "GET / HTTP/1.1\nHost: x\n\n"},
        // Names that only begin like it, values that mention it, the request line.
        {"GET /Range: HTTP/1.1\r\nRanges: 1\r\nX-Range: 2\r\nRange : 3\r\nA: Range: 4\r\n\r\n",
         "GET /Range: HTTP/1.1\r\nRanges: 1\r\nX-Range: 2\r\nRange : 3\r\nA: Range: 4\r\n\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutRangeFields(c.head), c.kept) << c.head.substr(0, 60);
}

// Gives each test an empty folder of its own and makes it the current directory, as FindLogSources
// and the plans are given relative names. The current directory belongs to the whole process, so
// these tests cannot share one process in parallel threads.
class ScoreboardFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root_ = fs::temp_directory_path() /
                ("qx-scoreboard-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        home_ = fs::current_path();
        fs::current_path(root_);  // where the logs are looked for when none is named
    }
    void TearDown() override {
        // Back first, then remove: a process whose current directory is gone can no longer ask for
        // it, and the next SetUp does just that.
        fs::current_path(home_);
        fs::remove_all(root_);
    }

    // `name` has to be relative; joining an absolute path would replace the root and lead out of
    // the test's folder.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    // Makes the folders on the way, then replaces the file or appends to it. The stream is a
    // temporary, so the file is written and closed by the end of the statement, before a test
    // waits for the change.
    void Write(const std::string& name, const std::string& text, bool append = false) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), append ? std::ios::app : std::ios::trunc) << text;
    }

    fs::path root_;
    fs::path home_;
};

TEST_F(ScoreboardFolder, ReadsTheNamedLogsOrThoseScoreReads) {
    // Neither file exists here: named logs are taken as given, in the order given.
    const LogSources named = FindLogSources({"x.log", "y.log"});
    EXPECT_EQ(named.logs, (std::vector<std::string>{"x.log", "y.log"}));
    EXPECT_FALSE(named.unnamed);
    Write("a/quorvex.log", "");
    Write("b/QUORVEX.LOG", "");
    const LogSources club = FindLogSources({});
    EXPECT_TRUE(club.unnamed);
    EXPECT_EQ(club.logs, DefaultLogPaths());
    EXPECT_EQ(club.logs, (std::vector<std::string>{"a/quorvex.log", "b/QUORVEX.LOG"}));
    // Unnamed, the folder and every sub-folder are watched, for stations to come.
    fs::create_directories(Path("c"));
    // `c` was made after the sources were found and must still be in the plan, so PlanWatch looks
    // at the folders itself and does not rely on the logs in `club`.
    const WatchPlan plan = PlanWatch(club, "station.toml");
    for (const char* folder : {".", "./a", "./b", "./c"})
        EXPECT_NE(std::find(plan.directories.begin(), plan.directories.end(), folder),
                  plan.directories.end())
            << folder;
}

TEST_F(ScoreboardFolder, WakesForEachChangeOfALogAndForNothingElse) {
    Write("a/quorvex.log", "one\r\n");
    Write("station.toml", "");
    fs::create_directories(Path("b"));
    LogWatch watch;
    // Plans anew from what is on the disk at the time of the call, so it has to be called again
    // once a folder has been added.
    const auto follow = [&] { watch.Follow(PlanWatch(FindLogSources({}), "station.toml")); };
    follow();
    // Returns the first result, then takes in further changes until 100 ms pass without one. A
    // single write can raise several events (created, written, closed), and one left over would
    // pass for the wake of the next step.
    const auto wake = [&](milliseconds timeout) {
        const LogWatch::Wake first = watch.Wait(timeout);
        while (first == LogWatch::Wake::change &&
               watch.Wait(milliseconds(100)) == LogWatch::Wake::change) {
        }
        return first;
    };
    // `soon` is only an upper bound, as a change ends the wait early; `quiet` is spent in full
    // where nothing may happen.
    const milliseconds soon(3000), quiet(300);

    Write("a/quorvex.log", "two\r\n", true);
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "an append";
    Write("a/quorvex.ops", "14:00:00 06-27-2026 K1ABC\n");
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "the operators' file";
    Write("a/quorvex.lock", "x");
    Write("a/.syncthing.quorvex.log.tmp", "x");
    EXPECT_EQ(wake(quiet), LogWatch::Wake::timeout) << "files that are no log";
    Write("a/replacement", "three\r\n");
    // The rename puts another file under the log's name; a watch bound to the old file itself
    // would miss it and whatever is written later.
    fs::rename(Path("a/replacement"), Path("a/quorvex.log"));
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "a file renamed over the log";
    Write("station.toml", "call = 1");
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "the station file";
    Write("b/quorvex.log", "");
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "a log in a station folder without one";
    fs::create_directories(Path("new"));
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "a new station folder";
    // An inotify watch on a folder does not reach into its sub-folders, so `new` has to be
    // followed itself before its log is written.
    follow();
    Write("new/quorvex.log", "");
    EXPECT_EQ(wake(soon), LogWatch::Wake::change) << "the new station's log";
    watch.Stop();
    // The stop came before this wait began and must not be lost, or a thread on its way into Wait
    // would sleep through it.
    EXPECT_EQ(watch.Wait(soon), LogWatch::Wake::stopped);
}

TEST_F(ScoreboardFolder, FollowsALogThatIsALinkIntoAnotherFolder) {
    Write("elsewhere/laptop.log", "one\r\n");
    fs::create_directories(Path("a"));
    fs::create_symlink(Path("elsewhere/laptop.log"), Path("a/quorvex.log"));
    LogWatch watch;
    watch.Follow(PlanWatch(FindLogSources({"a/quorvex.log"}), "station.toml"));
    // Written by its real path, so nothing changes in `a`, where the link lies; only a watch on
    // the folder of the link's target can wake for this.
    Write("elsewhere/laptop.log", "two\r\n", true);
    EXPECT_EQ(watch.Wait(std::chrono::milliseconds(3000)), LogWatch::Wake::change);
}

}  // namespace
}  // namespace qx::fd
