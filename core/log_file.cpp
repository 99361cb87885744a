// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "core/contact_line.h"
#include "core/log_reader.h"
#include "platform/files/ordered_chunks.h"
#include "platform/text/text.h"

namespace qx {
namespace {

// How much may be appended after an entry that may be in the log before a
// retry of it no longer looks for it there.
constexpr std::size_t kMaxSinceUnsure = 64 * 1024;

// The temporaries of a rewrite always carry the lower-case name, whatever the
// spelling of the log itself, so that the clean-up finds them.
const std::string& TemporaryPrefix() {
    static const std::string prefix = TemporaryNamePrefix(kLogFileName);
    return prefix;
}

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// About 256 KiB of entries for contact lines.
constexpr std::size_t kRewriteChunkLines = 4096;

// The entries of the lines in order; the lines lie anywhere in memory, so
// several threads gather them into chunks while this one writes.
void WriteEntriesInChunks(ContentWriter& out, std::size_t count,
                          const std::function<std::string_view(std::size_t)>& lineAt) {
    const std::size_t chunks = (count + kRewriteChunkLines - 1) / kRewriteChunkLines;
    BuildChunksInOrder(
        chunks,
        [&](std::size_t chunk, std::string& entries) {
            const std::size_t begin = chunk * kRewriteChunkLines;
            const std::size_t end = std::min(count, begin + kRewriteChunkLines);
            entries.reserve(kRewriteChunkLines * 80);
            for (std::size_t i = begin; i < end; ++i) {
                if (i + kPrefetchAhead < end) PrefetchText(lineAt(i + kPrefetchAhead));
                AppendLogEntry(entries, lineAt(i));
            }
        },
        [&](const std::string& entries) {
            out.Append(entries);
            return !out.Failed();
        });
}

constexpr const char* kChangedOnDiskNote =
    "it was changed on disk by another program since it was read";

bool HoldsEndOfData(std::string_view text) { return LogDataEnd(text) != text.size(); }

Result<std::vector<std::string>> ListLogFilesOrFail(const std::string& directory, FileOps& ops) {
    auto entries = ops.ListDirectory(directory.empty() ? "." : directory);
    if (!entries) return entries.error();
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries.value()) {
        if (entry.regular && SameLetters(entry.name, kLogFileName)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes after the first Ctrl-Z that a write dropping them would lose: none
// when only further Ctrl-Z and white space follow it, the usual end-of-file mark.
std::string_view BytesAfterEndOfData(std::string_view data) {
    const std::size_t end = LogDataEnd(data);
    if (end == data.size()) return {};
    const std::string_view after = data.substr(end + 1);
    if (after.find_first_not_of(std::string_view("\x1A \t\r\n", 5)) == std::string_view::npos)
        return {};
    return after;
}

// The stamp worth keeping after reading `data`.
std::optional<FileStamp> CleanStamp(std::string_view data, std::string_view separator,
                                    const FileStamp& stamp) {
    if (HoldsEndOfData(data) || !separator.empty()) return std::nullopt;
    return stamp;
}

}  // namespace

bool SameDirectory(FileOps& ops, const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ops.Stat(a.empty() ? "." : a.c_str(), &first) == 0 &&
           ops.Stat(b.empty() ? "." : b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::vector<std::string> ListLogFiles(const std::string& directory, FileOps& ops) {
    auto names = ListLogFilesOrFail(directory, ops);
    return names ? std::move(names.value()) : std::vector<std::string>();
}

namespace {

// The log's name, or why the directory could not be searched for one.
Result<std::string> ResolveLogName(const std::string& directory, FileOps& ops) {
    const std::string exact(kLogFileName);
    struct stat info {};
    if (ops.Lstat(JoinPath(directory, exact).c_str(), &info) == 0) return exact;
    auto others = ListLogFilesOrFail(directory, ops);
    if (!others) return others.error();
    return others.value().empty() ? exact : others.value().front();
}

}  // namespace

std::string FindLogName(const std::string& directory, FileOps& ops) {
    auto name = ResolveLogName(directory, ops);
    return name ? name.value() : std::string(kLogFileName);
}

std::string AfterEndOfDataName() { return std::string(kLogFileName) + ".after-eof"; }

LogFile::LogFile(std::string directory, FileOps& ops)
    : ops_(&ops), directory_(std::move(directory)) {
    auto name = ResolveLogName(directory_, ops);
    if (!name) unsearched_ = name.error();
    name_ = name ? name.value() : std::string(kLogFileName);
    path_ = JoinPath(directory_, name_);
}

std::optional<LockError> LogFile::Lock() {
    if (lock_) return std::nullopt;
    auto lock = DirectoryLock::Acquire(*ops_, directory_);
    if (!lock) return lock.error();
    auto target = FollowLinks(*ops_, path_);
    if (target) {
        const std::string targetDirectory = SplitPath(target.value()).directory;
        if (!SameDirectory(*ops_, targetDirectory, directory_)) {
            auto there = DirectoryLock::Acquire(*ops_, targetDirectory);
            if (!there && there.error().heldByAnotherCopy) return there.error();
            if (there) targetLock_.emplace(std::move(there.value()));
        }
    }
    lock_.emplace(std::move(lock.value()));
    return std::nullopt;
}

FileStatus LogFile::RemoveStaleTemporaries() {
    FileStatus failure = RemoveStaleTemporariesIn(directory_);
    // A rewrite through a symbolic link leaves its temporaries beside the target.
    auto target = FollowLinks(*ops_, path_);
    if (target) {
        const std::string targetDirectory = SplitPath(target.value()).directory;
        if (targetDirectory != directory_) {
            FileStatus there = RemoveStaleTemporariesIn(targetDirectory);
            if (failure.ok()) failure = there;
        }
    }
    return failure;
}

FileStatus LogFile::RemoveStaleTemporariesIn(const std::string& directory) {
    auto entries = ops_->ListDirectory(directory.empty() ? "." : directory);
    if (!entries) return entries.error();
    FileStatus failure;
    for (const DirectoryEntry& entry : entries.value()) {
        if (!entry.regular || !entry.name.starts_with(TemporaryPrefix())) continue;
        const std::string path = JoinPath(directory, entry.name);
        if (ops_->Unlink(path.c_str()) != 0 && errno != ENOENT && failure.ok()) {
            failure = LastError("remove", path);
        }
    }
    return failure;
}

bool LogFile::Exists() const {
    struct stat info {};
    return ops_->Stat(path_.c_str(), &info) == 0;
}

FileStatus LogFile::CheckFileKind() {
    if (unsearched_) return *unsearched_;
    struct stat info {};
    if (ops_->Stat(path_.c_str(), &info) != 0) {
        if (errno != ENOENT) return LastError("stat", path_);
        looked_ = true;
        seen_.reset();
        return {};
    }
    if (!S_ISREG(info.st_mode)) return NotARegularFile("open", path_, info.st_mode);
    return {};
}

Result<std::vector<std::string>> LogFile::Load() {
    auto loaded = LoadInPlace();
    if (!loaded) return loaded.error();
    const std::vector<std::string_view>& entries = loaded.value().reading.entries;
    return std::vector<std::string>(entries.begin(), entries.end());
}

Result<LoadedLog> LogFile::LoadInPlace() {
    FileStamp stamp;
    auto data = ReadAllBytes(*ops_, path_, &stamp);
    if (!data) {
        clean_.reset();
        return data.error();
    }
    LoadedLog loaded{std::make_unique<std::string>(std::move(data.value())), {}};
    loaded.reading = ReadLogViews(*loaded.bytes);
    clean_ = CleanStamp(*loaded.bytes, loaded.reading.separator, stamp);
    seen_ = stamp;
    looked_ = true;
    return loaded;
}

FileStatus LogFile::Append(std::string_view line) {
    const std::string entry = LogEntry(line);
    FileStatus status = AppendEntry(entry);
    if (!status.ok() && unsure_ == entry && !status.error().mayBeWritten) {
        // What an earlier try left could not be looked at: it may still be there.
        FileError error = status.error();
        error.mayBeWritten = true;
        status = error;
    }
    const bool another = unsure_ && *unsure_ != entry;
    if (another && status.ok() && sinceUnsure_.size() < kMaxSinceUnsure) {
        sinceUnsure_ += entry;
    } else if (another && !status.ok() && !status.error().mayBeWritten) {
        // Nothing of this one is in the log; the one before may still be.
    } else if (status.ok() || !status.error().mayBeWritten) {
        unsure_.reset();
        sinceUnsure_.clear();
    } else {
        unsure_ = entry;
        sinceUnsure_.clear();
    }
    return status;
}

FileStatus LogFile::AppendEntry(const std::string& entry) {
    auto target = FollowLinks(*ops_, path_);
    if (!target) return target.error();
    if (unsure_ == entry) {
        if (std::optional<FileStatus> kept = KeepIfAlreadyWritten(target.value(), entry))
            return *kept;
    }
    const PathParts where = SplitPath(target.value());
    // Appending to a version that was never read (another program wrote it)
    // does not make it read: a rewrite must still refuse to drop what is in it.
    const bool unread = ChangedOnDisk();
    const std::optional<FileStamp> seen = seen_;
    struct stat info {};
    FileStatus status;
    if (ops_->Stat(target.value().c_str(), &info) != 0) {
        if (errno != ENOENT) return LastError("stat", target.value());
        status = Remember(AppendDurably(*ops_, where.directory, where.name, entry));
    } else if (!clean_ || *clean_ != FileStamp::Of(info)) {
        status = AppendAfterScan(where, entry);
    } else {
        status = Remember(AppendDurably(*ops_, where.directory, where.name, entry));
    }
    if (status.ok() && clean_) {
        const FileStamp written = *clean_;
        if (std::optional<FileStatus> again = WriteAgainIfReplaced(where, entry)) {
            // The version that replaced the log was never read here.
            if (again->ok()) seen_ = written;
            return *again;
        }
    }
    if (unread) seen_ = seen;
    return status;
}

// The log renamed over or removed while the entry was being appended
// (Syncthing bringing another laptop's version, an editor's save): the entry
// went into the file that was replaced. It is appended to the log there now,
// unless that holds it already. Nothing when the log is the file written.
std::optional<FileStatus> LogFile::WriteAgainIfReplaced(const PathParts& where,
                                                        const std::string& entry) {
    const FileStamp written = *clean_;
    const std::string path = JoinPath(where.directory, where.name);
    struct stat info {};
    if (ops_->Stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return std::nullopt;
        return Remember(AppendDurably(*ops_, where.directory, where.name, entry));
    }
    if (info.st_dev == written.device && info.st_ino == written.inode) return std::nullopt;
    auto data = ReadAllBytes(*ops_, path);
    if (data && data.value().find(entry) != std::string::npos) {
        clean_.reset();
        return FileStatus{};
    }
    return AppendAfterScan(where, entry);
}

// An append that failed but could not be undone may have left `entry` at the
// end of the file: when the log's data ends with exactly that entry and the
// entries appended since, after the end of an entry, it is flushed to disk and
// counts as written. Nothing when
// the log does not end so; then the entry is written as usual.
std::optional<FileStatus> LogFile::KeepIfAlreadyWritten(const std::string& path,
                                                        const std::string& entry) {
    auto data = ReadAllBytes(*ops_, path);
    if (!data) {
        if (data.error().error == ENOENT) return std::nullopt;
        return FileStatus(data.error());
    }
    const std::string_view log = data.value();
    const std::string written = entry + sinceUnsure_;
    if (HoldsEndOfData(log) || !log.ends_with(written)) return std::nullopt;
    if (!SeparatorBeforeAppend(log.substr(0, log.size() - written.size())).empty())
        return std::nullopt;
    auto file = FileHandle::Open(*ops_, path, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!file) return FileStatus(file.error());
    if (FileStatus failure = file.value().Sync(); !failure.ok()) return failure;
    auto info = file.value().Stat();
    if (!info) return FileStatus(info.error());
    if (FileStatus failure = file.value().Close(); !failure.ok()) return failure;
    return Remember(FileStamp::Of(info.value()));
}

// The file changed since this object last saw it: look for a Ctrl-Z and a torn
// last entry before writing.
FileStatus LogFile::AppendAfterScan(const PathParts& where, const std::string& entry) {
    auto data = ReadAllBytes(*ops_, JoinPath(where.directory, where.name));
    if (!data) return data.error();
    const std::string_view log = std::string_view(data.value()).substr(0, LogDataEnd(data.value()));
    const std::string_view separator = SeparatorBeforeAppend(log);
    if (!HoldsEndOfData(data.value())) {
        return Remember(
            AppendDurably(*ops_, where.directory, where.name, std::string(separator) + entry));
    }
    if (FileStatus failure = SaveBytesAfterEndOfData(data.value()); !failure.ok()) return failure;
    return Remember(ReplaceAtomically(*ops_, where.directory, where.name, TemporaryPrefix(),
                                      [&](ContentWriter& out) {
                                          out.Append(log);
                                          out.Append(separator);
                                          out.Append(entry);
                                      }));
}

FileStatus LogFile::Rewrite(std::size_t count,
                            const std::function<std::string_view(std::size_t)>& lineAt) {
    if (ChangedOnDisk()) {
        FileError error{ESTALE, "rewrite", path_};
        error.note = kChangedOnDiskNote;
        return error;
    }
    auto target = FollowLinks(*ops_, path_);
    if (!target) return target.error();
    if (FileStatus failure = SaveBeforeRewrite(target.value()); !failure.ok()) return failure;
    const PathParts where = SplitPath(target.value());
    return Remember(
        ReplaceAtomically(*ops_, where.directory, where.name, TemporaryPrefix(),
                          [&](ContentWriter& out) { WriteEntriesInChunks(out, count, lineAt); }));
}

FileStatus LogFile::Rewrite(const std::vector<std::string>& lines) {
    return Rewrite(lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); });
}

// A rewrite replaces the whole file: when it may hold bytes after a Ctrl-Z
// (it is not the version last written here), they are saved first.
FileStatus LogFile::SaveBeforeRewrite(const std::string& target) {
    struct stat info {};
    if (ops_->Stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return LastError("stat", target);
    }
    if (clean_ && *clean_ == FileStamp::Of(info)) return {};
    auto data = ReadAllBytes(*ops_, target);
    if (!data) return data.error();
    return SaveBytesAfterEndOfData(data.value());
}

// A write that failed after the bytes were saved (a full disk) is tried again,
// maybe after a restart: the side file then already ends with them, and they are
// not added twice.
FileStatus LogFile::SaveBytesAfterEndOfData(std::string_view data) {
    const std::string_view after = BytesAfterEndOfData(data);
    if (after.empty()) return {};
    auto earlier = ReadAllBytes(*ops_, JoinPath(directory_, AfterEndOfDataName()));
    if (earlier && std::string_view(earlier.value()).ends_with(after)) return {};
    auto saved = AppendDurably(*ops_, directory_, AfterEndOfDataName(), after);
    if (!saved) {
        // Whatever the side file kept, the contact is not in the log, and the
        // test above keeps a retry from saving the bytes twice.
        FileError error = saved.error();
        error.mayBeWritten = false;
        return error;
    }
    return {};
}

// Every entry written reads back as the one entry written and leaves the file
// ending where an entry ends, with no Ctrl-Z in it: the next append can go
// straight to its end.
FileStatus LogFile::Remember(Result<FileStamp> written) {
    clean_.reset();
    looked_ = true;
    if (!written) {
        // A failed write leaves the file as it was, though its time may have
        // moved (an append cut back): that version is the one known here.
        struct stat info {};
        if (ops_->Stat(path_.c_str(), &info) == 0) seen_ = FileStamp::Of(info);
        return written.error();
    }
    clean_ = written.value();
    seen_ = written.value();
    return {};
}

bool LogFile::ChangedOnDisk() const {
    if (!looked_) return false;
    struct stat info {};
    if (ops_->Stat(path_.c_str(), &info) != 0) return seen_.has_value() && errno == ENOENT;
    return !seen_ || *seen_ != FileStamp::Of(info);
}

bool IsChangedOnDisk(const FileError& error) { return error.note == kChangedOnDiskNote; }

}  // namespace qx
