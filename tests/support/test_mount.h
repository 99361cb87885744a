// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real file-system faults for tests: a small tmpfs that can be filled up or
// made read-only, and a read-only bind mount; each undone when the object
// goes away. Mounting needs root: the Mount* calls then return why not, for
// GTEST_SKIP.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qx::testing {

class TestMount {
public:
    TestMount() = default;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    // Unmounts; the mount point goes too when that leaves it empty, since the
    // temporary directory that made it may have tried to go while mounted.
    ~TestMount() {
        if (dir_.empty()) return;
        ::umount2(dir_.c_str(), MNT_DETACH);
        ::rmdir(dir_.c_str());
    }

    // Empty on success, otherwise why the mount could not be made.
    std::string MountTmpfs(const std::string& dir, std::string options = "size=64k") {
        if (::geteuid() != 0) return "needs root to mount a tmpfs";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return Why("a tmpfs");
        dir_ = dir;
        options_ = std::move(options);
        return "";
    }
    std::string MountOver(const std::string& dir) { return MountTmpfs(dir); }
    std::string BindReadOnly(const std::string& source, const std::string& target) {
        if (::geteuid() != 0) return "needs root to make a bind mount";
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return Why("a bind mount");
        dir_ = target;
        if (::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
            return Why("the bind mount read-only");
        return "";
    }

    // Takes every free page of the tmpfs with a file of its own; true when the
    // file system then refuses more.
    bool Fill() {
        const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, "x", 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void Free() { ::unlink(Filler().c_str()); }

    bool MakeReadOnly() { return Remount(MS_RDONLY); }
    bool MakeWritable() { return Remount(0); }

private:
    static std::string Why(const char* what) {
        return std::string("cannot mount ") + what + ": " + std::strerror(errno);
    }
    bool Remount(unsigned long flags) {
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | flags, options_.c_str()) == 0;
    }
    std::string Filler() const { return dir_ + "/.filler"; }

    std::string dir_;
    std::string options_;
};

}  // namespace qx::testing
