// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real file system with the faults a test plans: the nth call of one
// operation from now fails with a chosen errno, or every call of it does; a
// write armed with kShortWrite writes only half of what it was given instead.
// A failing close still releases the descriptor, as the kernel's does; a
// failing directory listing fails as opening the directory would.
#include "platform/files/file_io.h"

namespace qx {

enum class FileOp {
    Open,
    Read,
    Write,
    Fsync,
    Close,
    Rename,
    Ftruncate,
    Unlink,
    Fstat,
    Stat,
    Lstat,
    Readlink,
    Fchmod,
    Fchown,
    Flock,
    ListDirectory,
};

// The system call's name ("open", "fsync"), for failure messages.
const char* FileOpName(FileOp op);

// In the place of an errno: the write takes half of its bytes and succeeds.
inline constexpr int kShortWrite = 0;

class FaultyFileOps : public PosixFileOps {
public:
    // The `nth` call of `op` from now (1 is the next) fails with `error`.
    void Arm(FileOp op, int nth, int error);
    // Every call of `op` from now fails with `error`.
    void FailEvery(FileOp op, int error);
    void Disarm();
    // A planned fault has happened since the last Arm or FailEvery.
    bool hit() const { return hit_; }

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

private:
    // True when this call of `op` is to fail; errno is then set.
    bool Fails(FileOp op);

    FileOp op_ = FileOp::Open;
    int nth_ = 0;  // 0: disarmed
    bool every_ = false;
    int error_ = 0;
    int calls_ = 0;
    bool hit_ = false;
};

}  // namespace qx
