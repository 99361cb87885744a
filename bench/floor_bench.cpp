// SPDX-License-Identifier: GPL-3.0-or-later
// What the machine can do at best for the program's heaviest steps, as
// bench/run.sh sets them beside the program's own figures:
//
//   quorvex_floor sort FILE
//       reads FILE whole and sorts its lines by their first 8 upper-cased
//       bytes packed into a number (ties left as they fall): the least any
//       start-up that shows the log in order must do.
//   quorvex_floor rewrite FILE OUT
//       writes FILE's bytes less its first line to a new file beside OUT,
//       flushes it, renames it over OUT and flushes the directory: the least
//       an atomic rewrite of the log must do. Prints the wall time of those
//       steps in milliseconds (the bytes are in memory before, as the
//       program's are).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/cp850.h"

namespace {

std::string ReadWhole(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

int Sort(const char* path) {
    const std::string bytes = ReadWhole(path);
    struct Keyed {
        std::uint64_t key;
        std::uint32_t at;
    };
    std::vector<Keyed> lines;
    lines.reserve(bytes.size() / 64 + 1);
    for (std::size_t at = 0; at < bytes.size();) {
        const char* end =
            static_cast<const char*>(std::memchr(bytes.data() + at, '\n', bytes.size() - at));
        const std::size_t next =
            end ? static_cast<std::size_t>(end - bytes.data()) + 1 : bytes.size();
        std::uint64_t key = 0;
        for (std::size_t i = at + 1; i < at + 9; ++i)
            key = key << 8 | (i < next ? qx::UpperCase850(static_cast<std::uint8_t>(bytes[i])) : 0);
        lines.push_back({key, static_cast<std::uint32_t>(at)});
        at = next;
    }
    std::sort(lines.begin(), lines.end(),
              [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    return lines.empty() || lines.front().at < bytes.size() ? 0 : 1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

int Rewrite(const char* path, const std::string& out) {
    const std::string bytes = ReadWhole(path);
    const std::size_t firstLine = std::min(bytes.find('\n') + 1, bytes.size());
    const std::string temporary = out + ".floor-tmp";
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    const bool written =
        WriteAll(fd, bytes.data() + firstLine, bytes.size() - firstLine) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) return 1;
    if (::rename(temporary.c_str(), out.c_str()) != 0) return 1;
    const std::string directory = out.substr(0, out.rfind('/') + 1);
    const int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0) return 1;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    return synced ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "sort" && argc == 3) return Sort(argv[2]);
    if (command == "rewrite" && argc == 4) return Rewrite(argv[2], argv[3]);
    std::fputs("usage: quorvex_floor sort FILE\n       quorvex_floor rewrite FILE OUT\n", stderr);
    return 2;
}
