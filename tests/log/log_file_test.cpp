// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "core/log_reader.h"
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

const Lines kLines = {
    ContactLine("W1AW", "2A", "14:05:09 06-24-2023", "20m CW", "Y"),
    ContactLine("", "", "14:06:00 06-24-2023", "40m SSB", "N"),
    "  leading and trailing spaces  ",
    ContactLine("K9XYZ", "1D", "14:07:30 06-24-2023", "ABCDEFGHIJKLMNOPQR", "Y"),
};

TEST(LogFile, AppendedAndRewrittenLinesComeBackWhole) {
    TempDir dir;
    {
        LogFile log(dir.path());
        for (const std::string& line : kLines) ASSERT_TRUE(IsOk(log.Append(line)));
    }
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries(kLines));

    LogFile log(dir.path());
    auto loaded = log.Load();
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    EXPECT_EQ(loaded.value(), kLines);

    const Lines fewer = {kLines[3], kLines[0], kLines[2]};
    ASSERT_TRUE(IsOk(log.Rewrite(fewer)));
    ASSERT_TRUE(IsOk(log.Append(kLines[1])));
    LogFile again(dir.path());
    EXPECT_EQ(again.Load().value(), (Lines{kLines[3], kLines[0], kLines[2], kLines[1]}));
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"quorvex.log"}));
}

// Many more lines than one chunk of a rewrite holds, of every kind of entry.
Lines ManyLines(std::size_t count) {
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(kLines[i % kLines.size()] + (i % 5 == 0 ? "\"" : " ") + std::to_string(i));
    }
    return lines;
}

TEST(LogFile, ARewriteOfManyLinesWritesThemInOrder) {
    TempDir dir;
    LogFile log(dir.path());
    const Lines lines = ManyLines(30000);
    ASSERT_TRUE(IsOk(log.Rewrite(lines)));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), Entries(lines));
    EXPECT_EQ(LogFile(dir.path()).Load().value(), lines);
}

TEST(LogFile, RewriteOfNoLinesLeavesAnEmptyFile) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries(kLines));
    LogFile log(dir.path());
    ASSERT_TRUE(IsOk(log.Rewrite(Lines{})));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), "");
    EXPECT_TRUE(log.Load().value().empty());
    ASSERT_TRUE(IsOk(log.Append("A")));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), "\"A\"\r\n");
}

TEST(LogFile, RewriteKeepsThePermissions) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), Entries(kLines));
    ASSERT_EQ(::chmod(dir.File("quorvex.log").c_str(), 0604), 0);
    LogFile log(dir.path());
    ASSERT_TRUE(IsOk(log.Rewrite(Lines{"A"})));
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("quorvex.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(LogFile, NameFollowsTheFileThatExists) {
    struct NameCase {
        const char* name;
        std::vector<std::string> files;
        std::string expected;
        const char* directory = nullptr;  // made as a directory
    };
    const NameCase cases[] = {
        {"none", {}, "quorvex.log"},
        {"upper case only", {"QUORVEX.LOG"}, "QUORVEX.LOG"},
        {"both spellings", {"QUORVEX.LOG", "quorvex.log"}, "quorvex.log"},
        {"two other spellings", {"Quorvex.Log", "QUORVEX.LOG"}, "QUORVEX.LOG"},
        {"exact name is a directory", {"QUORVEX.LOG"}, "quorvex.log", "quorvex.log"},
        {"unrelated files", {"quorvex.logs", "xquorvex.log"}, "quorvex.log"},
    };
    for (const NameCase& c : cases) {
        TempDir dir;
        for (const std::string& file : c.files) WriteFile(dir.File(file), "\"" + file + "\"\r\n");
        if (c.directory != nullptr) std::filesystem::create_directory(dir.File(c.directory));
        LogFile log(dir.path());
        EXPECT_EQ(log.Name(), c.expected) << c.name;
        EXPECT_EQ(log.Path(), dir.File(c.expected)) << c.name;
    }
}

TEST(LogFile, UpperCaseLogIsReadAndWritten) {
    TempDir dir;
    WriteFile(dir.File("QUORVEX.LOG"), "\"A\"\r\n");
    LogFile log(dir.path());
    EXPECT_EQ(log.Load().value(), Lines{"A"});
    ASSERT_TRUE(IsOk(log.Append("B")));
    ASSERT_TRUE(IsOk(log.Rewrite(Lines{"C", "B"})));
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"QUORVEX.LOG"}));
    EXPECT_EQ(ReadFile(dir.File("QUORVEX.LOG")), "\"C\"\r\n\"B\"\r\n");
}

TEST(LogFile, ListsRegularFilesOfAnySpelling) {
    TempDir dir;
    WriteFile(dir.File("Quorvex.Log"), "");
    WriteFile(dir.File("QUORVEX.LOG"), "");
    std::filesystem::create_directory(dir.File("quorvex.log"));
    WriteFile(dir.File(".quorvex.log.tmp-abcdef"), "");
    EXPECT_EQ(ListLogFiles(dir.path()), (std::vector<std::string>{"QUORVEX.LOG", "Quorvex.Log"}));
    EXPECT_TRUE(ListLogFiles(dir.File("none")).empty());
}

// The file's bytes, then appends: the bytes after them and the entries they
// read back as. The old entries always read as before.
TEST(LogFile, AppendsAfterTheOldBytes) {
    const std::string far(4000, 'x');
    struct Case {
        const char* name;
        std::optional<std::string> old;  // the file's bytes, or no file
        Lines appended;
        std::string bytes;  // the file afterwards
        Lines entries;      // the file read back
    };
    // clang-format off
    const Case cases[] = {
        // An unfinished last entry is completed before the new one.
        {"torn quoted entry",                   "\"A\"\r\n\"B",  {"C"}, "\"A\"\r\n\"B\"\r\n\"C\"\r\n", {"A", "B", "C"}},
        {"hand edit without line end",          "\"A\"\r\nB",    {"C"}, "\"A\"\r\nB\r\n\"C\"\r\n",     {"A", "B", "C"}},
        {"closing quote without line end",      "\"A\"  ",       {"C"}, "\"A\"  \r\n\"C\"\r\n",        {"A", "C"}},
        {"CR alone",                            "\"A\"\r",       {"C"}, "\"A\"\r\n\"C\"\r\n",          {"A", "C"}},
        {"LF alone",                            "\"A\"\nB\n",    {"C"}, "\"A\"\nB\n,\"C\"\r\n",        {"A", "B", "C"}},
        {"trailing spaces after a whole entry", "\"A\"\r\n   ",  {"C"}, "\"A\"\r\n   \"C\"\r\n",       {"A", "C"}},
        {"trailing comma",                      "\"A\",",        {"C"}, "\"A\",\"C\"\r\n",             {"A", "C"}},
        // The new entries take the place of the first Ctrl-Z and what follows it.
        {"Ctrl-Z at the end",         "\"A\"\r\n\x1A",                           {"C", "D"}, "\"A\"\r\n\"C\"\r\n\"D\"\r\n", {"A", "C", "D"}},
        {"Ctrl-Z near the end",       "\"A\"\r\n\x1A\"B\"\r\n",                  {"C", "D"}, "\"A\"\r\n\"C\"\r\n\"D\"\r\n", {"A", "C", "D"}},
        {"Ctrl-Z far from the end",   "\"A\"\r\n\x1A\"" + far + "\"\r\n\x1A",    {"C", "D"}, "\"A\"\r\n\"C\"\r\n\"D\"\r\n", {"A", "C", "D"}},
        {"Ctrl-Z after a torn entry", "\"A\"\r\n\"B\x1Arest",                    {"C"},      "\"A\"\r\n\"B\"\r\n\"C\"\r\n", {"A", "B", "C"}},
        // What a line holds never spoils the next entry.
        {"line with a quote",     std::nullopt, {"\"", "K9Z"},         "\t\"\r\n\"K9Z\"\r\n",  {"\"", "K9Z"}},
        {"line holding a Ctrl-Z", std::nullopt, {"A\x1A" "B", "C"},    "\"AB\"\r\n\"C\"\r\n",  {"AB", "C"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        TempDir dir;
        LogFile log(dir.path());
        Lines before;
        if (c.old) {
            WriteFile(dir.File("quorvex.log"), *c.old);
            before = log.Load().value();
        }
        for (const std::string& line : c.appended) ASSERT_TRUE(IsOk(log.Append(line))) << c.name;
        EXPECT_EQ(ReadFile(dir.File("quorvex.log")), c.bytes) << c.name;
        const Lines entries = LogFile(dir.path()).Load().value();
        EXPECT_EQ(entries, c.entries) << c.name;
        ASSERT_GE(entries.size(), before.size()) << c.name;
        EXPECT_EQ(Lines(entries.begin(), entries.begin() + before.size()), before) << c.name;
    }
}

TEST(LogFile, AppendSeesAChangeMadeBehindItsBack) {
    TempDir dir;
    LogFile log(dir.path());
    ASSERT_TRUE(IsOk(log.Append("A")));
    WriteFile(dir.File("quorvex.log"),
              "\"A\"\r\n\x1A"
              "after a hand edit");
    ASSERT_TRUE(IsOk(log.Append("B")));
    EXPECT_EQ(ReadFile(dir.File("quorvex.log")), "\"A\"\r\n\"B\"\r\n");
}

TEST(LogFile, LoadOfADirectoryOrMissingFileSaysWhy) {
    TempDir dir;
    auto missing = LogFile(dir.path()).Load();
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().error, ENOENT);

    std::filesystem::create_directory(dir.File("quorvex.log"));
    LogFile log(dir.path());
    auto loaded = log.Load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().error, EISDIR);
    EXPECT_EQ(loaded.error().Describe(),
              "read " + dir.File("quorvex.log") + ": it is a directory, not a regular file");
    EXPECT_EQ(log.Append("A").error().error, EISDIR);
    EXPECT_EQ(log.Rewrite(Lines{"A"}).error().error, EISDIR);
}

TEST(LogFile, StaleTemporariesAreRemovedAndNeverLoaded) {
    TempDir dir;
    WriteFile(dir.File("quorvex.log"), "\"A\"\r\n");
    WriteFile(dir.File(".quorvex.log.tmp-Xy12Z9"), "\"half");
    WriteFile(dir.File("other.txt"), "keep");
    LogFile log(dir.path());
    EXPECT_EQ(log.Name(), "quorvex.log");
    ASSERT_TRUE(IsOk(log.RemoveStaleTemporaries()));
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"other.txt", "quorvex.log"}));
    EXPECT_EQ(log.Load().value(), Lines{"A"});
}

TEST(LogFile, LockKeepsASecondCopyOut) {
    TempDir dir;
    LogFile first(dir.path());
    ASSERT_EQ(first.Lock(), std::nullopt);
    ASSERT_EQ(first.Lock(), std::nullopt);
    {
        LogFile second(dir.path());
        auto refused = second.Lock();
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->heldByAnotherCopy);
    }
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Faults injected at the file-operation seam.

// Where the log stands before the faulty call.
struct Scenario {
    const char* name;
    std::optional<std::string> old;  // the file's bytes, or no file
    bool loaded;                     // Load() ran first
    bool appendIsReplace;            // the append goes through a replace (a Ctrl-Z)
};

const Scenario kScenarios[] = {
    {"no log", std::nullopt, false, false},
    {"empty log", "", true, false},
    {"loaded log", Entries(kLines), true, false},
    {"log changed since loading", Entries(kLines), false, false},
    {"torn log", Entries(kLines) + "\"to", false, false},
    {"log with a Ctrl-Z",
     Entries(kLines) + "\x1A"
                       "rest",
     true, true},
};

std::optional<std::string> Contents(const std::string& path) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return ReadFile(path);
}

// The log data of `old` as an append leaves it before the new entry.
std::string Before(const std::optional<std::string>& old) {
    const std::string data = old.value_or("");
    const std::string log = data.substr(0, LogDataEnd(data));
    return log + std::string(SeparatorBeforeAppend(log));
}

TEST(LogFileFaults, ADirectoryThatCannotBeListedStartsNoSecondLog) {
    TempDir dir;
    const std::string stale = TemporaryNamePrefix(kLogFileName) + "1234";
    WriteFile(dir.File(stale), "half a rewrite");
    FaultyFileOps faulty;
    faulty.FailEvery(FileOp::ListDirectory, EACCES);
    {
        // The log under its usual name needs no listing.
        WriteFile(dir.File("quorvex.log"), Entries(kLines));
        LogFile log(dir.path(), faulty);
        EXPECT_TRUE(IsOk(log.CheckFileKind()));
        ASSERT_TRUE(log.Load().ok());
        EXPECT_EQ(log.Load().value(), kLines);
        // Temporaries cannot be found: the failure comes back and nothing goes.
        const FileStatus cleaned = log.RemoveStaleTemporaries();
        ASSERT_FALSE(cleaned.ok());
        EXPECT_EQ(cleaned.error().error, EACCES);
    }
    {
        // Spelled otherwise, it could not be found: the start must not make a
        // new log beside it.
        std::filesystem::rename(dir.File("quorvex.log"), dir.File("QUORVEX.LOG"));
        LogFile log(dir.path(), faulty);
        const FileStatus kind = log.CheckFileKind();
        ASSERT_FALSE(kind.ok());
        EXPECT_EQ(kind.error().error, EACCES);
        EXPECT_EQ(kind.error().path, dir.path()) << kind.error().Describe();
    }
    EXPECT_EQ(NamesIn(dir.path()), (Lines{stale, "QUORVEX.LOG"}));
}

TEST(LogFileFaults, AFailedWriteInALongRewriteLeavesTheOldLog) {
    TempDir dir;
    const std::string path = dir.File("quorvex.log");
    WriteFile(path, Entries(kLines));
    FaultyFileOps faulty;
    LogFile log(dir.path(), faulty);
    ASSERT_TRUE(log.Load().ok());
    const Lines lines = ManyLines(100000);
    for (int nth : {1, 2, 7}) {
        faulty.Arm(FileOp::Write, nth, EIO);
        const FileStatus result = log.Rewrite(lines);
        EXPECT_TRUE(faulty.hit()) << "write #" << nth;
        faulty.Disarm();
        ASSERT_FALSE(result.ok()) << "write #" << nth;
        EXPECT_EQ(result.error().error, EIO) << result.error().Describe();
        EXPECT_EQ(ReadFile(path), Entries(kLines)) << "write #" << nth;
        EXPECT_EQ(NamesIn(dir.path()), Lines{"quorvex.log"}) << "write #" << nth;
    }
}

TEST(LogFileFaults, EveryFailureLeavesTheOldFileOrTheWholeNewOne) {
    const FileOp ops[] = {FileOp::Open,  FileOp::Read,   FileOp::Write,     FileOp::Fsync,
                          FileOp::Close, FileOp::Rename, FileOp::Ftruncate, FileOp::Unlink,
                          FileOp::Fstat, FileOp::Stat,   FileOp::Fchmod};
    const int errors[] = {ENOSPC, EIO, EACCES, EROFS, kShortWrite};
    const Lines rewritten = {kLines[2], kLines[0]};
    const std::string entry = LogEntry("NEW");
    const bool kAppend = true;

    TempDir dir;
    const std::string path = dir.File("quorvex.log");
    const std::string sideFile = dir.File(AfterEndOfDataName());
    FaultyFileOps faulty;
    int failures = 0;
    for (const Scenario& scenario : kScenarios) {
        for (bool append : {kAppend, !kAppend}) {
            const std::string expected = append ? Before(scenario.old) + entry : Entries(rewritten);
            for (FileOp op : ops) {
                for (int nth = 1; nth <= 3; ++nth) {
                    for (int error : errors) {
                        if (error == kShortWrite && op != FileOp::Write) continue;
                        const std::string what =
                            std::string(scenario.name) + ", " + (append ? "Append" : "Rewrite") +
                            ", " + FileOpName(op) + " #" + std::to_string(nth) + ", " +
                            (error == kShortWrite ? "short write" : std::strerror(error));
                        std::filesystem::remove(path);
                        std::filesystem::remove(sideFile);
                        if (scenario.old) WriteFile(path, *scenario.old);
                        faulty.Disarm();
                        LogFile log(dir.path(), faulty);
                        if (scenario.loaded) {
                            ASSERT_TRUE(log.Load().ok()) << what;
                        }

                        faulty.Arm(op, nth, error);
                        const FileStatus result =
                            append ? log.Append("NEW") : log.Rewrite(rewritten);
                        faulty.Disarm();

                        const std::optional<std::string> now = Contents(path);
                        const std::optional<std::string> saved = Contents(sideFile);
                        EXPECT_EQ(NamesIn(dir.path()).size(), (now ? 1u : 0u) + (saved ? 1u : 0u))
                            << what << ": a temporary file was left";
                        // Whatever failed, the bytes after the Ctrl-Z are still on disk.
                        if (scenario.appendIsReplace && now != scenario.old) {
                            EXPECT_EQ(saved, "rest") << what;
                        }
                        if (result.ok()) {
                            EXPECT_EQ(now, expected) << what;
                            continue;
                        }
                        ++failures;
                        EXPECT_TRUE(faulty.hit()) << what;
                        EXPECT_NE(error, kShortWrite) << what << ": " << result.error().Describe();
                        EXPECT_EQ(result.error().error, error) << what;
                        // A replace leaves the new content only when the directory
                        // flush after its rename failed.
                        const bool replace = !append || scenario.appendIsReplace;
                        if (replace && now == expected) {
                            EXPECT_TRUE(op == FileOp::Open || op == FileOp::Fsync ||
                                        op == FileOp::Close)
                                << what;
                        } else {
                            EXPECT_EQ(now, scenario.old) << what;
                        }

                        // The object stays usable: the next append lands whole.
                        const std::string current = now.value_or("");
                        ASSERT_TRUE(IsOk(log.Append("AFTER"))) << what;
                        EXPECT_EQ(ReadFile(path), Before(current) + LogEntry("AFTER")) << what;
                        if (scenario.appendIsReplace) {
                            EXPECT_EQ(Contents(sideFile), "rest")
                                << what << ": the bytes after the Ctrl-Z are saved once";
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(failures, 100);
}

// The disk fails to flush, and the undo of the write fails too (a file system
// that throws I/O errors): the entry may stay in the log. The error says so,
// and pressing Record again leaves the entry in the log once.
class FlushAndUndoFail : public PosixFileOps {
public:
    bool failing = true;
    int Fsync(int fd) override { return Fail() ? -1 : PosixFileOps::Fsync(fd); }
    int Ftruncate(int fd, off_t length) override {
        return Fail() ? -1 : PosixFileOps::Ftruncate(fd, length);
    }
    int Unlink(const char* path) override { return Fail() ? -1 : PosixFileOps::Unlink(path); }

private:
    bool Fail() {
        if (failing) errno = EIO;
        return failing;
    }
};

TEST(LogFileFaults, AnAppendThatCannotBeUndoneIsNeverWrittenTwice) {
    TempDir dir;
    const std::string path = dir.File("quorvex.log");
    const std::string entry = LogEntry("NEW");
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        std::filesystem::remove(path);
        std::filesystem::remove(dir.File(AfterEndOfDataName()));
        if (scenario.old) WriteFile(path, *scenario.old);
        FlushAndUndoFail ops;
        ops.failing = false;
        LogFile log(dir.path(), ops);
        if (scenario.loaded) {
            ASSERT_TRUE(log.Load().ok());
        }
        ops.failing = true;

        const FileStatus failed = log.Append("NEW");
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().error, EIO) << failed.error().Describe();
        const std::optional<std::string> left = Contents(path);
        // A replace (the log holds a Ctrl-Z) never leaves half of its work.
        EXPECT_EQ(failed.error().mayBeWritten, left != scenario.old) << failed.error().Describe();

        // Still failing: the entry found at the end cannot be flushed either.
        const FileStatus again = log.Append("NEW");
        ASSERT_FALSE(again.ok());
        EXPECT_EQ(again.error().mayBeWritten, left != scenario.old) << again.error().Describe();
        EXPECT_EQ(Contents(path), left);

        ops.failing = false;
        ASSERT_TRUE(IsOk(log.Append("NEW")));
        EXPECT_EQ(ReadFile(path), Before(scenario.old) + entry);
        // The same line recorded afresh is a contact of its own.
        ASSERT_TRUE(IsOk(log.Append("NEW")));
        EXPECT_EQ(ReadFile(path), Before(scenario.old) + entry + entry);
    }
}

// A different contact after one that may have been left is written as usual,
// after it. When that was a contact from elsewhere (WSJT-X) between the
// failed append and the operator's Record again, the entry that may be there
// is found before it and not written a second time.
TEST(LogFileFaults, AnotherContactAfterAnUndoneAppendIsWrittenAfterIt) {
    TempDir dir;
    const std::string path = dir.File("quorvex.log");
    WriteFile(path, Entries(kLines));
    FlushAndUndoFail ops;
    LogFile log(dir.path(), ops);
    ops.failing = false;
    ASSERT_TRUE(log.Load().ok());
    ops.failing = true;
    ASSERT_FALSE(log.Append("NEW").ok());
    ops.failing = false;
    ASSERT_TRUE(IsOk(log.Append("OTHER")));
    EXPECT_EQ(ReadFile(path), Entries(kLines) + LogEntry("NEW") + LogEntry("OTHER"));
    ASSERT_TRUE(IsOk(log.Append("WSJTX")));
    ASSERT_TRUE(IsOk(log.Append("NEW")));
    const std::string found =
        Entries(kLines) + LogEntry("NEW") + LogEntry("OTHER") + LogEntry("WSJTX");
    EXPECT_EQ(ReadFile(path), found);
    // Found, it is a contact like any other: the same line again is a new one.
    ASSERT_TRUE(IsOk(log.Append("NEW")));
    EXPECT_EQ(ReadFile(path), found + LogEntry("NEW"));
}

}  // namespace
}  // namespace qx
