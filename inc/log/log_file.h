#pragma once
// The log file "quorvex.log" in one directory: loading it, appending one
// entry, rewriting it whole, and the lock that keeps a second copy of the
// program off the same log.
//
// Guarantees: an append leaves either the old file or the old file plus the
// whole new entry; a rewrite leaves either the old file byte for byte or the
// whole new content; no temporary file stays behind after a failure. Every
// failure comes back as a `FileError` with the operating system's reason;
// nothing here prints, sleeps or exits.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/files/text_file.h"

namespace qx {

inline constexpr std::string_view kLogFileName = "quorvex.log";

// The regular files of `directory` named "QUORVEX.LOG" in any letter case,
// sorted. An unreadable directory lists none.
std::vector<std::string> ListLogFiles(const std::string& directory);

// The name the log goes by in `directory`: "quorvex.log" when a file of that
// exact name exists or when no other spelling does; otherwise the regular file
// spelled differently ("QUORVEX.LOG"), the first of `ListLogFiles` when there
// are several.
std::string FindLogName(const std::string& directory);

class LogFile {
public:
    // The name is resolved once, here. `ops` must outlive the object.
    explicit LogFile(std::string directory = ".", FileOps& ops = DefaultFileOps());

    // "dir/quorvex.log", for opening.
    const std::string& Path() const { return path_; }
    // The file's name alone, for messages.
    const std::string& Name() const { return name_; }

    // Takes the lock for as long as this object lives: an exclusive lock on
    // the directory itself. Fails with `heldByAnotherCopy` when another copy of
    // the program holds it. Taking it again while held succeeds.
    std::optional<LockError> Lock();

    // Removes the temporary files a rewrite interrupted by a crash left behind.
    // Call it with the lock held, before anything else touches the log.
    FileStatus RemoveStaleTemporaries();

    // The entries of the whole file by the log reading rule.
    Result<std::vector<std::string>> Load();

    // Adds `line` as one entry. When the log does not end where an entry ends
    // (a torn last entry, a hand edit), what completes it comes first (see
    // `SeparatorBeforeAppend`), so the new entry reads back whole.
    // When the file holds a Ctrl-Z, the entry takes its place and the file ends
    // right after the entry: the bytes after a Ctrl-Z were never part of the log.
    FileStatus Append(std::string_view line);

    // Replaces the file by `count` entries, the i-th being `lineAt(i)`. No
    // entries leave an empty file.
    FileStatus Rewrite(std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt);
    FileStatus Rewrite(const std::vector<std::string>& lines);

private:
    FileStatus Remember(Result<FileStamp> written, bool plain);
    FileStatus AppendAfterScan(const std::string& entry, bool plain);

    FileOps* ops_;
    std::string directory_;
    std::string name_;
    std::string path_;
    // The stamp of the file as last read or written when it then held no Ctrl-Z
    // and ended where an entry ends: an append to that same version can go
    // straight to the end without reading the file again.
    std::optional<FileStamp> clean_;
    std::optional<DirectoryLock> lock_;
};

}  // namespace qx
