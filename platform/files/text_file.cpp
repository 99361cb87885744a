// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace qx {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Opens `path` for appending; creates it when missing and says so.
Result<FileHandle> OpenForAppend(FileOps& ops, const std::string& path, bool& created) {
    for (int attempt = 0;; ++attempt) {
        // Non-blocking, so that a FIFO in the file's place is refused, not waited on.
        auto file = FileHandle::Open(ops, path, O_WRONLY | O_APPEND | O_NONBLOCK);
        if (file || file.error().error != ENOENT) return file;
        auto fresh = FileHandle::Open(ops, path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
        // Someone created it between the two opens: open it as it is.
        if (!fresh && fresh.error().error == EEXIST && attempt == 0) continue;
        created = fresh.ok();
        return fresh;
    }
}

// Leaves `path` as it was before an append that failed: cut back to `size`,
// or removed when the append created it. False when the bytes may still be
// there; the caller reports the failure that brought it here.
bool UndoAppend(FileOps& ops, FileHandle& file, const std::string& path, off_t size, bool created) {
    if (created) {
        (void)file.Close();  // undoing: the unlink below is what counts
        return ops.Unlink(path.c_str()) == 0 || errno == ENOENT;
    }
    if (file.fd() < 0) {
        auto reopened = FileHandle::Open(ops, path, O_WRONLY);
        if (!reopened) return false;
        file = std::move(reopened.value());
    }
    if (!file.Truncate(size).ok()) return false;
    (void)file.Sync();  // best effort: the file is cut back, the caller reports the first failure
    return true;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[pick(generator)];
    return suffix;
}

Result<FileHandle> CreateTemporary(FileOps& ops, const std::string& directory,
                                   const std::string& prefix) {
    for (int attempt = 0;; ++attempt) {
        auto file = FileHandle::Open(ops, JoinPath(directory, prefix + RandomSuffix()),
                                     O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (file || file.error().error != EEXIST || attempt == 100) return file;
    }
}

// What the replacement must keep of the file it replaces.
struct Keep {
    mode_t mode;
    uid_t owner;
    gid_t group;
};

// What to keep, or nothing when there is no file at `path` yet. Refuses a
// file that cannot be opened for writing and one that is not a regular file.
Result<std::optional<Keep>> ExistingFile(FileOps& ops, const std::string& path) {
    auto old = FileHandle::Open(ops, path, O_WRONLY | O_NONBLOCK);
    if (!old) {
        if (old.error().error == ENOENT) return std::optional<Keep>();
        return old.error();
    }
    auto info = old.value().Stat();
    if (!info) return info.error();
    const struct stat& found = info.value();
    if (!S_ISREG(found.st_mode)) return NotARegularFile("open", path, found.st_mode);
    return std::optional<Keep>(Keep{found.st_mode & 07777, found.st_uid, found.st_gid});
}

// Gives the temporary the owner and group of the file it replaces. Where the
// process may not, the replacement is refused rather than hand the file to
// another owner.
FileStatus KeepOwner(FileHandle& temp, const Keep& keep, const std::string& path) {
    auto info = temp.Stat();
    if (!info) return info.error();
    if (info.value().st_uid == keep.owner && info.value().st_gid == keep.group) return {};
    if (temp.ops().Fchown(temp.fd(), keep.owner, keep.group) == 0) return {};
    FileError error = LastError("chown", path);
    error.note =
        "its owner or group cannot be kept (" + error.Reason() + "), so it was left as it was";
    return error;
}

// Writes, flushes and closes the temporary file; its stamp once complete.
Result<FileStamp> FillTemporary(FileHandle& temp, const std::optional<Keep>& keep,
                                const std::string& path, const ContentProducer& produce) {
    if (keep) {
        if (FileStatus failure = KeepOwner(temp, *keep, path); !failure.ok())
            return failure.error();
        // After the owner: a change of owner may clear the set-id bits.
        if (temp.ops().Fchmod(temp.fd(), keep->mode) != 0) return LastError("chmod", temp.path());
    }
    ContentWriter writer(temp);
    produce(writer);
    if (FileStatus failure = writer.Finish(); !failure.ok()) return failure.error();
    if (FileStatus failure = temp.Sync(); !failure.ok()) return failure.error();
    auto info = temp.Stat();
    if (!info) return info.error();
    if (FileStatus failure = temp.Close(); !failure.ok()) return failure.error();
    return FileStamp::Of(info.value());
}

}  // namespace

FileStamp FileStamp::Of(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec};
}

Result<std::string> ReadAllBytes(FileOps& ops, const std::string& path, FileStamp* stamp) {
    // Looked at before it is opened: a device (a serial port, which an open
    // alone disturbs) or a FIFO in the file's place is never opened.
    struct stat seen {};
    if (ops.Stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))
        return NotARegularFile("read", path, seen.st_mode);
    // Non-blocking, so that a FIFO swapped in since is an error and not a hang.
    auto file = FileHandle::Open(ops, path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!file) return file.error();
    auto info = file.value().Stat();
    if (!info) return info.error();
    if (!S_ISREG(info.value().st_mode)) return NotARegularFile("read", path, info.value().st_mode);
    if (stamp != nullptr) *stamp = FileStamp::Of(info.value());

    std::string data;
    // One byte more than the size, so that a file of the size stated is read in one call.
    data.resize(static_cast<std::size_t>(std::max<off_t>(info.value().st_size, 0)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) data.resize(data.size() + kBlockSize);
        ssize_t got = ops.Read(file.value().fd(), data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return LastError("read", path);
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    data.resize(used);
    return data;
}

Result<FileStamp> AppendDurably(FileOps& ops, const std::string& directory, const std::string& name,
                                std::string_view bytes) {
    const std::string path = JoinPath(directory, name);
    bool created = false;
    auto opened = OpenForAppend(ops, path, created);
    if (!opened) return opened.error();
    FileHandle& file = opened.value();
    auto before = file.Stat();
    if (!before) {
        if (created) (void)UndoAppend(ops, file, path, 0, created);  // nothing was written yet
        return before.error();
    }
    if (!S_ISREG(before.value().st_mode))
        return NotARegularFile("open", path, before.value().st_mode);
    const off_t oldSize = before.value().st_size;

    FileStatus failure = file.WriteAll(bytes);
    if (failure.ok()) failure = file.Sync();
    if (failure.ok() && created) failure = SyncDirectory(ops, directory);
    std::optional<FileStamp> stamp;
    if (failure.ok()) {
        auto after = file.Stat();
        if (after)
            stamp = FileStamp::Of(after.value());
        else
            failure = after.error();
    }
    if (failure.ok()) failure = file.Close();
    if (!failure.ok()) {
        FileError error = failure.error();
        error.mayBeWritten = !UndoAppend(ops, file, path, oldSize, created);
        return error;
    }
    return *stamp;
}

ContentWriter::ContentWriter(const FileHandle& file) : file_(file) { buffer_.reserve(kBlockSize); }

void ContentWriter::Append(std::string_view bytes) {
    if (!failure_.ok()) return;
    if (buffer_.size() + bytes.size() > kBlockSize) {
        failure_ = file_.WriteAll(buffer_);
        buffer_.clear();
        if (!failure_.ok()) return;
    }
    if (bytes.size() >= kBlockSize) {
        failure_ = file_.WriteAll(bytes);
    } else {
        buffer_.append(bytes);
    }
}

FileStatus ContentWriter::Finish() {
    if (failure_.ok() && !buffer_.empty()) failure_ = file_.WriteAll(buffer_);
    buffer_.clear();
    return failure_;
}

std::string TemporaryNamePrefix(std::string_view name) {
    std::string prefix = ".";
    prefix += name;
    prefix += ".tmp-";
    return prefix;
}

Result<FileStamp> ReplaceAtomically(FileOps& ops, const std::string& directory,
                                    const std::string& name, const std::string& temporaryPrefix,
                                    const ContentProducer& produce) {
    const std::string path = JoinPath(directory, name);
    auto keep = ExistingFile(ops, path);
    if (!keep) return keep.error();
    auto created = CreateTemporary(ops, directory, temporaryPrefix);
    if (!created) return created.error();
    FileHandle& temp = created.value();
    const std::string tempPath = temp.path();

    auto stamp = FillTemporary(temp, keep.value(), path, produce);
    if (stamp && ops.Rename(tempPath.c_str(), path.c_str()) != 0) {
        stamp = LastError("rename", path);
    }
    if (!stamp) {
        (void)temp.Close();  // failed already: the temporary goes
        ops.Unlink(tempPath.c_str());
        return stamp.error();
    }
    // The rename has taken effect: the new content is the file now, and the
    // caller must treat it so. A failed flush of the directory only leaves the
    // rename's durability to the next flush.
    (void)SyncDirectory(ops, directory);  // durability only, see above
    return stamp;
}

}  // namespace qx
