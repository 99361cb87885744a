// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/faulty_file_ops.h"

#include <cerrno>

namespace qx {

const char* FileOpName(FileOp op) {
    static const char* const kNames[] = {
        "open",  "read", "write", "fsync",    "close",  "rename", "ftruncate", "unlink",
        "fstat", "stat", "lstat", "readlink", "fchmod", "fchown", "flock",     "opendir"};
    return kNames[static_cast<int>(op)];
}

void FaultyFileOps::Arm(FileOp op, int nth, int error) {
    op_ = op;
    nth_ = nth;
    every_ = false;
    error_ = error;
    calls_ = 0;
    hit_ = false;
}

void FaultyFileOps::FailEvery(FileOp op, int error) {
    Arm(op, 1, error);
    every_ = true;
}

void FaultyFileOps::Disarm() {
    nth_ = 0;
    every_ = false;
}

bool FaultyFileOps::Fails(FileOp op) {
    if (nth_ == 0 || op != op_) return false;
    if (!every_ && ++calls_ != nth_) return false;
    hit_ = true;
    if (error_ != kShortWrite) errno = error_;
    return true;
}

int FaultyFileOps::Open(const char* path, int flags, mode_t mode) {
    return Fails(FileOp::Open) ? -1 : PosixFileOps::Open(path, flags, mode);
}

ssize_t FaultyFileOps::Read(int fd, void* buffer, std::size_t count) {
    return Fails(FileOp::Read) ? -1 : PosixFileOps::Read(fd, buffer, count);
}

ssize_t FaultyFileOps::Write(int fd, const void* buffer, std::size_t count) {
    if (!Fails(FileOp::Write)) return PosixFileOps::Write(fd, buffer, count);
    if (error_ != kShortWrite) return -1;
    return PosixFileOps::Write(fd, buffer, (count + 1) / 2);
}

int FaultyFileOps::Fsync(int fd) { return Fails(FileOp::Fsync) ? -1 : PosixFileOps::Fsync(fd); }

int FaultyFileOps::Close(int fd) {
    const int rc = PosixFileOps::Close(fd);
    return Fails(FileOp::Close) ? -1 : rc;
}

int FaultyFileOps::Rename(const char* from, const char* to) {
    return Fails(FileOp::Rename) ? -1 : PosixFileOps::Rename(from, to);
}

int FaultyFileOps::Ftruncate(int fd, off_t length) {
    return Fails(FileOp::Ftruncate) ? -1 : PosixFileOps::Ftruncate(fd, length);
}

int FaultyFileOps::Unlink(const char* path) {
    return Fails(FileOp::Unlink) ? -1 : PosixFileOps::Unlink(path);
}

int FaultyFileOps::Fstat(int fd, struct stat* info) {
    return Fails(FileOp::Fstat) ? -1 : PosixFileOps::Fstat(fd, info);
}

int FaultyFileOps::Stat(const char* path, struct stat* info) {
    return Fails(FileOp::Stat) ? -1 : PosixFileOps::Stat(path, info);
}

int FaultyFileOps::Lstat(const char* path, struct stat* info) {
    return Fails(FileOp::Lstat) ? -1 : PosixFileOps::Lstat(path, info);
}

ssize_t FaultyFileOps::Readlink(const char* path, char* buffer, std::size_t size) {
    return Fails(FileOp::Readlink) ? -1 : PosixFileOps::Readlink(path, buffer, size);
}

int FaultyFileOps::Fchmod(int fd, mode_t mode) {
    return Fails(FileOp::Fchmod) ? -1 : PosixFileOps::Fchmod(fd, mode);
}

int FaultyFileOps::Fchown(int fd, uid_t owner, gid_t group) {
    return Fails(FileOp::Fchown) ? -1 : PosixFileOps::Fchown(fd, owner, group);
}

int FaultyFileOps::Flock(int fd, int operation) {
    return Fails(FileOp::Flock) ? -1 : PosixFileOps::Flock(fd, operation);
}

Result<std::vector<DirectoryEntry>> FaultyFileOps::ListDirectory(const std::string& directory) {
    if (Fails(FileOp::ListDirectory)) return FileError{errno, "open directory", directory};
    return PosixFileOps::ListDirectory(directory);
}

}  // namespace qx
