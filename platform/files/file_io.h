// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin seam over the POSIX file operations the program uses, so that tests
// can put a file system that fails on demand in place of the real one.
//
// `FileOps` keeps the POSIX convention: a call returns -1 (or a short count)
// and leaves the reason in errno. Everything above it turns that into a typed
// `FileError`. Nothing here prints, sleeps or exits.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qx {

// A failed file operation: the OS reason (errno), what was being done and to
// which path.
struct FileError {
    int error = 0;          // errno value
    std::string operation;  // "open", "write", "fsync", "rename", ...
    std::string path;
    // When set, says what is wrong in place of the operating system's text
    // ("is a FIFO, not a regular file").
    std::string note = {};
    // The bytes of a failed append may be in the file all the same: undoing
    // the write (cutting the file back, or removing it) failed too.
    bool mayBeWritten = false;

    // `note`, or the operating system's text for `error` ("No space left on device").
    std::string Reason() const;
    // "write ./quorvex.log: No space left on device".
    std::string Describe() const;
};

// The error for the errno value current right now.
FileError LastError(std::string operation, std::string path);

// How a file operation ended: ok(), or the error that stopped it.
class [[nodiscard]] FileStatus {
public:
    FileStatus() = default;  // ok
    FileStatus(FileError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    // The error; only when not ok().
    const FileError& error() const { return *error_; }
    // "ok", or the error's `Describe()`.
    std::string Describe() const { return ok() ? "ok" : error_->Describe(); }

private:
    std::optional<FileError> error_;
};

// A value or the error that prevented it.
template <typename T, typename E = FileError>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// One name in a directory, with what it refers to (symbolic links followed).
struct DirectoryEntry {
    std::string name;
    bool regular = false;
};

// The file operations, POSIX style: -1 and errno on failure; the directory
// listing as a typed result.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t count) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t count) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Ftruncate(int fd, off_t length) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int Fstat(int fd, struct stat* info) = 0;
    virtual int Stat(const char* path, struct stat* info) = 0;
    virtual int Lstat(const char* path, struct stat* info) = 0;
    virtual ssize_t Readlink(const char* path, char* buffer, std::size_t size) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int Flock(int fd, int operation) = 0;
    // The names in `directory` except "." and "..", in the order the system gives.
    virtual Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) = 0;
};

// The real file system.
class PosixFileOps : public FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t count) override;
    ssize_t Write(int fd, const void* buffer, std::size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Ftruncate(int fd, off_t length) override;
    int Unlink(const char* path) override;
    int Fstat(int fd, struct stat* info) override;
    int Stat(const char* path, struct stat* info) override;
    int Lstat(const char* path, struct stat* info) override;
    ssize_t Readlink(const char* path, char* buffer, std::size_t size) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Flock(int fd, int operation) override;
    Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) override;
};

// The process-wide real file system.
FileOps& DefaultFileOps();

// An open file descriptor, closed when the handle goes away. `Close()` reports
// the close error; the destructor closes silently.
class FileHandle {
public:
    FileHandle(FileOps& ops, int fd, std::string path)
        : ops_(&ops), fd_(fd), path_(std::move(path)) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // Opens `path`; retries on EINTR.
    static Result<FileHandle> Open(FileOps& ops, const std::string& path, int flags,
                                   mode_t mode = 0666);

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    FileOps& ops() const { return *ops_; }

    Result<struct stat> Stat() const;
    // Writes all of `bytes`, going on after short writes and EINTR.
    FileStatus WriteAll(std::string_view bytes) const;
    FileStatus Sync() const;
    FileStatus Truncate(off_t length) const;
    FileStatus Close();

private:
    FileOps* ops_;
    int fd_;
    std::string path_;
};

// Flushes a directory's entries (a file just created or renamed in it) to disk.
// An empty `directory` is the current one.
FileStatus SyncDirectory(FileOps& ops, const std::string& directory);

// "dir/name", or "name" alone when `directory` is empty.
std::string JoinPath(const std::string& directory, std::string_view name);

// A path split into its directory ("" for none) and its last name.
struct PathParts {
    std::string directory;
    std::string name;
};
PathParts SplitPath(const std::string& path);

// The path that `path` names once every symbolic link in its last name is
// followed (a relative link target counts from the link's directory). The
// file there need not exist: a dangling link gives the path it points to.
// Fails with ELOOP after 40 links.
Result<std::string> FollowLinks(FileOps& ops, const std::string& path);

// What kind of file `mode` describes, for messages: "a FIFO", "a directory".
std::string_view FileKind(mode_t mode);

// The error for a file at `path` that should be a regular file but is not.
FileError NotARegularFile(const std::string& operation, const std::string& path, mode_t mode);

// Why a directory lock was not taken.
struct LockError {
    bool heldByAnotherCopy = false;  // another process holds it (EWOULDBLOCK)
    FileError error;
};

// An exclusive advisory lock on a directory itself, held while the object
// lives. It leaves no file behind and needs no disk space.
class DirectoryLock {
public:
    static Result<DirectoryLock, LockError> Acquire(FileOps& ops, const std::string& directory);

private:
    explicit DirectoryLock(FileHandle handle) : handle_(std::move(handle)) {}
    FileHandle handle_;
};

}  // namespace qx
