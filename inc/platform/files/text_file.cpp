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
        auto file = FileHandle::Open(ops, path, O_WRONLY | O_APPEND);
        if (file || file.error().error != ENOENT) return file;
        auto fresh = FileHandle::Open(ops, path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
        // Someone created it between the two opens: open it as it is.
        if (!fresh && fresh.error().error == EEXIST && attempt == 0) continue;
        created = fresh.ok();
        return fresh;
    }
}

// Leaves `path` as it was before an append that failed: cut back to `size`,
// or removed when the append created it. Best effort: the caller reports the
// failure that brought it here.
void UndoAppend(FileOps& ops, FileHandle& file, const std::string& path, off_t size, bool created) {
    if (created) {
        file.Close();
        ops.Unlink(path.c_str());
        return;
    }
    if (file.fd() < 0) {
        auto reopened = FileHandle::Open(ops, path, O_WRONLY);
        if (!reopened) return;
        file = std::move(reopened.value());
    }
    if (!file.Truncate(size)) file.Sync();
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

// The permissions to keep, or nothing when there is no file at `path` yet.
// Refuses a file that cannot be opened for writing.
Result<std::optional<mode_t>> ExistingMode(FileOps& ops, const std::string& path) {
    auto old = FileHandle::Open(ops, path, O_WRONLY | O_NONBLOCK);
    if (!old) {
        if (old.error().error == ENOENT) return std::optional<mode_t>();
        return old.error();
    }
    auto info = old.value().Stat();
    if (!info) return info.error();
    return std::optional<mode_t>(info.value().st_mode & 07777);
}

// Writes, flushes and closes the temporary file; its stamp once complete.
Result<FileStamp> FillTemporary(FileHandle& temp, std::optional<mode_t> mode,
                                const ContentProducer& produce) {
    if (mode && temp.ops().Fchmod(temp.fd(), *mode) != 0) return LastError("chmod", temp.path());
    ContentWriter writer(temp);
    produce(writer);
    if (auto failure = writer.Finish()) return *failure;
    if (auto failure = temp.Sync()) return *failure;
    auto info = temp.Stat();
    if (!info) return info.error();
    if (auto failure = temp.Close()) return *failure;
    return FileStamp::Of(info.value());
}

}  // namespace

FileStamp FileStamp::Of(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec};
}

Result<std::string> ReadAllBytes(FileOps& ops, const std::string& path, FileStamp* stamp) {
    // Non-blocking, so that a FIFO in the file's place is an error and not a hang.
    auto file = FileHandle::Open(ops, path, O_RDONLY | O_NONBLOCK);
    if (!file) return file.error();
    auto info = file.value().Stat();
    if (!info) return info.error();
    if (S_ISDIR(info.value().st_mode)) return FileError{EISDIR, "read", path};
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
        if (created) UndoAppend(ops, file, path, 0, created);
        return before.error();
    }
    const off_t oldSize = before.value().st_size;

    FileStatus failure = file.WriteAll(bytes);
    if (!failure) failure = file.Sync();
    if (!failure && created) failure = SyncDirectory(ops, directory);
    std::optional<FileStamp> stamp;
    if (!failure) {
        auto after = file.Stat();
        if (after)
            stamp = FileStamp::Of(after.value());
        else
            failure = after.error();
    }
    if (!failure) failure = file.Close();
    if (failure) {
        UndoAppend(ops, file, path, oldSize, created);
        return *failure;
    }
    return *stamp;
}

ContentWriter::ContentWriter(const FileHandle& file) : file_(file) { buffer_.reserve(kBlockSize); }

void ContentWriter::Append(std::string_view bytes) {
    if (failure_) return;
    if (buffer_.size() + bytes.size() > kBlockSize) {
        failure_ = file_.WriteAll(buffer_);
        buffer_.clear();
        if (failure_) return;
    }
    if (bytes.size() >= kBlockSize) {
        failure_ = file_.WriteAll(bytes);
    } else {
        buffer_.append(bytes);
    }
}

FileStatus ContentWriter::Finish() {
    if (!failure_ && !buffer_.empty()) failure_ = file_.WriteAll(buffer_);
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
    auto mode = ExistingMode(ops, path);
    if (!mode) return mode.error();
    auto created = CreateTemporary(ops, directory, temporaryPrefix);
    if (!created) return created.error();
    FileHandle& temp = created.value();
    const std::string tempPath = temp.path();

    auto stamp = FillTemporary(temp, mode.value(), produce);
    if (stamp && ops.Rename(tempPath.c_str(), path.c_str()) != 0) {
        stamp = LastError("rename", path);
    }
    if (!stamp) {
        temp.Close();
        ops.Unlink(tempPath.c_str());
        return stamp.error();
    }
    // The rename has taken effect: the new content is the file now, and the
    // caller must treat it so. A failed flush of the directory only leaves the
    // rename's durability to the next flush.
    SyncDirectory(ops, directory);
    return stamp;
}

}  // namespace qx
