// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log file "quorvex.log" in one directory: loading it, appending one
// entry, rewriting it whole, and the lock that keeps a second copy of the
// program off the same log.
//
// A symbolic link in the log's place is followed on every write: the file it
// points to is the log (created when missing), rewritten in its own
// directory, and the link stays. A hard link does not survive a rewrite.
// Anything but a regular file is refused, and no open of it ever waits.
// Bytes after a Ctrl-Z in the middle of the file are never destroyed: before
// the first write that would drop them, they are added unchanged to
// `AfterEndOfDataName()` in the log's directory and flushed to disk.
//
// Guarantees: an append leaves either the old file or the old file plus the
// whole new entry; a rewrite leaves either the old file byte for byte or the
// whole new content; no temporary file stays behind after a failure. Every
// failure comes back as a `FileError` with the operating system's reason;
// nothing here prints, sleeps or exits.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_reader.h"
#include "platform/files/file_io.h"
#include "platform/files/text_file.h"

namespace qx {

inline constexpr std::string_view kLogFileName = "quorvex.log";

// "quorvex.log.after-eof": where the bytes after a Ctrl-Z in the middle of the
// log go, beside the log, before a write would drop them.
std::string AfterEndOfDataName();

// The error of a rewrite refused because the log changed on disk since it was read.
bool IsChangedOnDisk(const FileError& error);

// Whether two directory paths name the same directory; false when either is
// missing. An empty path is the working directory.
bool SameDirectory(FileOps& ops, const std::string& a, const std::string& b);

// The regular files of `directory` named "QUORVEX.LOG" in any letter case,
// sorted. An unreadable directory lists none.
std::vector<std::string> ListLogFiles(const std::string& directory,
                                      FileOps& ops = DefaultFileOps());

// The name the log goes by in `directory`: "quorvex.log" when a file of that
// exact name exists or when no other spelling does; otherwise the regular file
// spelled differently ("QUORVEX.LOG"), the first of `ListLogFiles` when there
// are several.
std::string FindLogName(const std::string& directory, FileOps& ops = DefaultFileOps());

// The log as read: its bytes, and its entries as views into them or into
// the reading's own rebuilt entries (see LogViews). The views stay valid for
// as long as this lives, also when it is moved.
struct LoadedLog {
    std::unique_ptr<std::string> bytes;
    LogViews reading;
};

class LogFile {
public:
    // The name is resolved once, here. `ops` must outlive the object.
    explicit LogFile(std::string directory = ".", FileOps& ops = DefaultFileOps());

    // "dir/quorvex.log", for opening.
    const std::string& Path() const { return path_; }
    // The file's name alone, for messages.
    const std::string& Name() const { return name_; }
    // The directory the log is in, and the file operations it goes through.
    const std::string& Directory() const { return directory_; }
    FileOps& Ops() const { return *ops_; }

    // Whether something (a file, a device, ...) has the log's name; a
    // dangling symbolic link does not count.
    bool Exists() const;

    // Takes the lock for as long as this object lives: an exclusive lock on
    // the directory itself and, when the log's name is a symbolic link into
    // another directory, on that one too, so that two links to one log do not
    // let two copies work on it. Fails with `heldByAnotherCopy` when another
    // copy of the program holds either; a link's directory that cannot be
    // opened is not locked. Taking it again while held succeeds.
    std::optional<LockError> Lock();

    // Removes the temporary files a rewrite interrupted by a crash left behind.
    // Call it with the lock held, before anything else touches the log.
    FileStatus RemoveStaleTemporaries();

    // Fails, saying what it is, when something other than a regular file
    // (a FIFO, a device, a directory, also behind a symbolic link) has the
    // log's name. No file at all is fine, unless the directory could not be
    // listed to look for the log under another spelling: then a new log
    // might stand beside the old one, and the listing's failure comes back.
    FileStatus CheckFileKind();

    // The entries of the whole file by the log reading rule.
    Result<std::vector<std::string>> Load();
    // The same, the entries left where they lie in the bytes read.
    Result<LoadedLog> LoadInPlace();

    // Adds `line` as one entry. When the log does not end where an entry ends
    // (a torn last entry, a hand edit), what completes it comes first (see
    // `SeparatorBeforeAppend`), so the new entry reads back whole.
    // When the file holds a Ctrl-Z, the entry takes its place and the file ends
    // right after the entry: the bytes after a Ctrl-Z were never part of the
    // log, and they are saved first (see above).
    // A failed append that may have left its entry in the file all the same
    // (`FileError::mayBeWritten`) is safe to repeat: when the log then ends
    // with exactly that entry, followed only by the entries appended since
    // (contacts from WSJT-X), it is flushed to disk and not written again.
    FileStatus Append(std::string_view line);

    // Replaces the file by `count` entries, the i-th being `lineAt(i)`. No
    // entries leave an empty file. `lineAt` is called from several threads at
    // once, so it must only read, and what it reads must not change until the
    // call returns; no thread started here runs after that.
    FileStatus Rewrite(std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt);
    FileStatus Rewrite(const std::vector<std::string>& lines);

    // Whether the file on disk is another version than the one this object
    // last read or wrote (device, inode, size, modification time): someone
    // else wrote it, an editor, a sync from another laptop, a restored copy.
    // A rewrite then fails (`IsChangedOnDisk`) instead of dropping what was
    // never read; read the log again first. False until this object has read
    // or written the file, or found it missing in `CheckFileKind`.
    bool ChangedOnDisk() const;

private:
    FileStatus Remember(Result<FileStamp> written);
    FileStatus AppendEntry(const std::string& entry);
    FileStatus AppendAfterScan(const PathParts& where, const std::string& entry);
    std::optional<FileStatus> WriteAgainIfReplaced(const PathParts& where,
                                                   const std::string& entry);
    std::optional<FileStatus> KeepIfAlreadyWritten(const std::string& path,
                                                   const std::string& entry);
    FileStatus SaveBeforeRewrite(const std::string& target);
    FileStatus SaveBytesAfterEndOfData(std::string_view data);
    FileStatus RemoveStaleTemporariesIn(const std::string& directory);

    FileOps* ops_;
    std::string directory_;
    std::string name_;
    std::string path_;
    // The stamp of the file as last read or written when it then held no Ctrl-Z
    // and ended where an entry ends: an append to that same version can go
    // straight to the end, and a rewrite of it drop it, without reading it again.
    std::optional<FileStamp> clean_;
    // The entry of the last append when it failed but may be at the end of the
    // file all the same.
    std::optional<std::string> unsure_;
    // The stamp of the file as last read or written here, nothing when it was
    // missing then; `looked_` once this object has read, written or missed it.
    std::optional<FileStamp> seen_;
    bool looked_ = false;
    // The entries appended whole since then, in order.
    std::string sinceUnsure_;
    std::optional<DirectoryLock> lock_;
    // The lock on the directory a symbolic link in the log's place points into.
    std::optional<DirectoryLock> targetLock_;
    // Why the directory could not be searched for the log's name, if it could not.
    std::optional<FileError> unsearched_;
};

}  // namespace qx
