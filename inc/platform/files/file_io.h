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

    // The operating system's text for `error` ("No space left on device").
    std::string Reason() const;
    // "write ./quorvex.log: No space left on device".
    std::string Describe() const;
};

// The error for the errno value current right now.
FileError LastError(std::string operation, std::string path);

// Nothing on success, the error otherwise.
using FileStatus = std::optional<FileError>;

// A value or the error that prevented it.
template <typename T, typename E = FileError>
class Result {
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

// The file operations, POSIX style: -1 and errno on failure.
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
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Flock(int fd, int operation) = 0;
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
    int Fchmod(int fd, mode_t mode) override;
    int Flock(int fd, int operation) override;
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

// One name in a directory, with what it refers to (symbolic links followed).
struct DirectoryEntry {
    std::string name;
    bool regular = false;
};

// The names in `directory` except "." and "..", in the order the system gives.
Result<std::vector<DirectoryEntry>> ReadDirectory(const std::string& directory);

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
