// SPDX-License-Identifier: GPL-3.0-or-later
// A pass-through FUSE file system that fails chosen calls on demand, for the
// tests that need a real file system throwing I/O errors at a program:
//
//   faulty_fuse BACKING MOUNTPOINT FAULTS [fuse options...]
//
// Every file under MOUNTPOINT is the file of the same name under BACKING.
// FAULTS is a text file outside the mount, read again at each call that can
// fail: each line "CALL ERROR" (for example "fsync EIO") makes every such call
// fail with that error until the line is gone. CALL is one of open, create,
// read, write, fsync, truncate, unlink, rename, chmod, chown, flush; ERROR one
// of EIO, ENOSPC, EROFS, EACCES, or HOLD: the call then waits, and
// FAULTS.held names it, until the line is gone, and then goes on as asked (a
// test kills the program meanwhile). A missing or empty FAULTS fails nothing.
// It stays in the foreground, single-threaded, until unmounted.
#define FUSE_USE_VERSION 35
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_backing;
std::string g_faults;

std::string Real(const char* path) { return g_backing + path; }

// The word FAULTS plans for `call` ("EIO", "HOLD"), or the empty text.
std::string PlannedWord(const char* call) {
    std::ifstream in(g_faults);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        std::string what;
        if (words >> name >> what && name == call) return what;
    }
    return {};
}

// Waits while a HOLD of `call` is planned.
void HoldWhilePlanned(const char* call) {
    if (PlannedWord(call) != "HOLD") return;
    const std::string held = g_faults + ".held";
    std::ofstream(held) << call << '\n';
    while (PlannedWord(call) == "HOLD") usleep(20 * 1000);
    std::remove(held.c_str());
}

// The error planned for `call`, or 0; a planned HOLD waits first.
int Planned(const char* call) {
    HoldWhilePlanned(call);
    static const struct {
        const char* name;
        int error;
    } kErrors[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EROFS", EROFS}, {"EACCES", EACCES}};
    const std::string error = PlannedWord(call);
    for (const auto& known : kErrors)
        if (error == known.name) return known.error;
    return 0;
}

int Errno(int rc) { return rc < 0 ? -errno : rc; }

int GetAttr(const char* path, struct stat* info, fuse_file_info* fi) {
    if (fi != nullptr) return Errno(fstat(static_cast<int>(fi->fh), info));
    return Errno(lstat(Real(path).c_str(), info));
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const ssize_t n = readlink(Real(path).c_str(), buffer, size - 1);
    if (n < 0) return -errno;
    buffer[n] = '\0';
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* dir = opendir(Real(path).c_str());
    if (dir == nullptr) return -errno;
    while (dirent* entry = readdir(dir)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        info.st_mode = static_cast<mode_t>(entry->d_type) << 12;
        if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
    }
    closedir(dir);
    return 0;
}

int MakeDir(const char* path, mode_t mode) { return Errno(mkdir(Real(path).c_str(), mode)); }
int RemoveDir(const char* path) { return Errno(rmdir(Real(path).c_str())); }
int SymLink(const char* target, const char* path) {
    return Errno(symlink(target, Real(path).c_str()));
}

int Unlink(const char* path) {
    if (int error = Planned("unlink")) return -error;
    return Errno(unlink(Real(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (int error = Planned("rename")) return -error;
    if (flags != 0) return -EINVAL;
    return Errno(rename(Real(from).c_str(), Real(to).c_str()));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* fi) {
    if (int error = Planned("chmod")) return -error;
    if (fi != nullptr) return Errno(fchmod(static_cast<int>(fi->fh), mode));
    return Errno(chmod(Real(path).c_str(), mode));
}

int ChangeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info* fi) {
    if (int error = Planned("chown")) return -error;
    if (fi != nullptr) return Errno(fchown(static_cast<int>(fi->fh), owner, group));
    return Errno(lchown(Real(path).c_str(), owner, group));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    if (int error = Planned("truncate")) return -error;
    if (fi != nullptr) return Errno(ftruncate(static_cast<int>(fi->fh), size));
    return Errno(truncate(Real(path).c_str(), size));
}

int Times(const char* path, const timespec times[2], fuse_file_info* fi) {
    if (fi != nullptr) return Errno(futimens(static_cast<int>(fi->fh), times));
    return Errno(utimensat(AT_FDCWD, Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Open(const char* path, fuse_file_info* fi) {
    if (int error = Planned("open")) return -error;
    const int fd = open(Real(path).c_str(), fi->flags & ~O_NONBLOCK);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    if (int error = Planned("create")) return -error;
    const int fd = open(Real(path).c_str(), fi->flags, mode);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    if (int error = Planned("read")) return -error;
    return Errno(static_cast<int>(pread(static_cast<int>(fi->fh), buffer, size, offset)));
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    if (int error = Planned("write")) return -error;
    return Errno(static_cast<int>(pwrite(static_cast<int>(fi->fh), buffer, size, offset)));
}

int StatFs(const char* path, struct statvfs* info) {
    return Errno(statvfs(Real(path).c_str(), info));
}

int Flush(const char*, fuse_file_info*) {
    if (int error = Planned("flush")) return -error;
    return 0;
}

int Release(const char*, fuse_file_info* fi) {
    close(static_cast<int>(fi->fh));
    return 0;
}

int Fsync(const char*, int dataOnly, fuse_file_info* fi) {
    if (int error = Planned("fsync")) return -error;
    const int fd = static_cast<int>(fi->fh);
    return Errno(dataOnly != 0 ? fdatasync(fd) : fsync(fd));
}

int FsyncDir(const char*, int, fuse_file_info*) { return 0; }

int Access(const char* path, int mask) { return Errno(access(Real(path).c_str(), mask)); }

void* Init(fuse_conn_info*, fuse_config* config) {
    // Every call reaches the file system: nothing is answered from a cache
    // that would hide a planned fault or a change under BACKING.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT FAULTS [fuse options...]\n", argv[0]);
        return 2;
    }
    char resolved[PATH_MAX];
    if (realpath(argv[1], resolved) == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    g_backing = resolved;
    g_faults = argv[3];

    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.readlink = ReadLink;
    ops.mkdir = MakeDir;
    ops.unlink = Unlink;
    ops.rmdir = RemoveDir;
    ops.symlink = SymLink;
    ops.rename = Rename;
    ops.chmod = ChangeMode;
    ops.chown = ChangeOwner;
    ops.truncate = Truncate;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.statfs = StatFs;
    ops.flush = Flush;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.readdir = ReadDir;
    ops.fsyncdir = FsyncDir;
    ops.init = Init;
    ops.access = Access;
    ops.create = Create;
    ops.utimens = Times;

    std::vector<char*> args = {argv[0], argv[2], const_cast<char*>("-f"), const_cast<char*>("-s")};
    for (int i = 4; i < argc; ++i) args.push_back(argv[i]);
    return fuse_main(static_cast<int>(args.size()), args.data(), &ops, nullptr);
}
