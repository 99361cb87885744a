// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace qx {

std::string FileError::Reason() const {
    return note.empty() ? std::system_category().message(error) : note;
}

std::string FileError::Describe() const { return operation + " " + path + ": " + Reason(); }

FileError LastError(std::string operation, std::string path) {
    return FileError{errno, std::move(operation), std::move(path)};
}

int PosixFileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t PosixFileOps::Read(int fd, void* buffer, std::size_t count) {
    return ::read(fd, buffer, count);
}
ssize_t PosixFileOps::Write(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}
int PosixFileOps::Fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::Close(int fd) { return ::close(fd); }
int PosixFileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int PosixFileOps::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixFileOps::Unlink(const char* path) { return ::unlink(path); }
int PosixFileOps::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int PosixFileOps::Stat(const char* path, struct stat* info) { return ::stat(path, info); }
int PosixFileOps::Lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t PosixFileOps::Readlink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}
int PosixFileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int PosixFileOps::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int PosixFileOps::Flock(int fd, int operation) { return ::flock(fd, operation); }

FileOps& DefaultFileOps() {
    static PosixFileOps ops;
    return ops;
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : ops_(other.ops_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ops_->Close(fd_);
        ops_ = other.ops_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ops_->Close(fd_);
}

Result<FileHandle> FileHandle::Open(FileOps& ops, const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ops.Open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError("open", path);
    return FileHandle(ops, fd, path);
}

Result<struct stat> FileHandle::Stat() const {
    struct stat info {};
    if (ops_->Fstat(fd_, &info) != 0) return LastError("stat", path_);
    return info;
}

FileStatus FileHandle::WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        ssize_t written = ops_->Write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError("write", path_);
        }
        // A write that takes nothing would loop for ever; the disk is as good as full.
        if (written == 0) return FileError{ENOSPC, "write", path_};
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

FileStatus FileHandle::Sync() const {
    if (ops_->Fsync(fd_) != 0) return LastError("fsync", path_);
    return {};
}

FileStatus FileHandle::Truncate(off_t length) const {
    int rc;
    do {
        rc = ops_->Ftruncate(fd_, length);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return LastError("truncate", path_);
    return {};
}

FileStatus FileHandle::Close() {
    // The descriptor is gone after close() whatever it reports, so it is never retried.
    int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ops_->Close(fd) != 0 && errno != EINTR) return LastError("close", path_);
    return {};
}

FileStatus SyncDirectory(FileOps& ops, const std::string& directory) {
    auto dir = FileHandle::Open(ops, directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY);
    if (!dir) return dir.error();
    // Some file systems cannot sync a directory and say so with EINVAL; their
    // entries are as durable as they get.
    if (ops.Fsync(dir.value().fd()) != 0 && errno != EINVAL) return LastError("fsync", directory);
    return dir.value().Close();
}

std::string JoinPath(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

PathParts SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return PathParts{"", path};
    return PathParts{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

Result<std::string> FollowLinks(FileOps& ops, const std::string& path) {
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (ops.Lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;
            return LastError("stat", current);
        }
        if (!S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = ops.Readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return LastError("read link", current);
        target.resize(static_cast<std::size_t>(length));
        if (target.empty()) return FileError{ENOENT, "read link", current};
        current = target.front() == '/' ? target : JoinPath(SplitPath(current).directory, target);
    }
    return FileError{ELOOP, "follow link", path};
}

std::string_view FileKind(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a file";
}

FileError NotARegularFile(const std::string& operation, const std::string& path, mode_t mode) {
    const int error = S_ISDIR(mode) ? EISDIR : EINVAL;
    return FileError{error, operation, path,
                     "it is " + std::string(FileKind(mode)) + ", not a regular file"};
}

Result<std::vector<DirectoryEntry>> PosixFileOps::ListDirectory(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return LastError("open directory", directory);
    std::vector<DirectoryEntry> entries;
    int dirFd = ::dirfd(dir);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        bool regular = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        entries.push_back(DirectoryEntry{std::string(name), regular});
        errno = 0;
    }
    int readError = errno;
    ::closedir(dir);
    if (readError != 0) return FileError{readError, "read directory", directory};
    return entries;
}

Result<DirectoryLock, LockError> DirectoryLock::Acquire(FileOps& ops,
                                                        const std::string& directory) {
    auto dir = FileHandle::Open(ops, directory, O_RDONLY | O_DIRECTORY);
    if (!dir) return LockError{false, dir.error()};
    int rc;
    do {
        rc = ops.Flock(dir.value().fd(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        bool held = errno == EWOULDBLOCK;
        return LockError{held, LastError("lock", directory)};
    }
    return DirectoryLock(std::move(dir.value()));
}

}  // namespace qx
