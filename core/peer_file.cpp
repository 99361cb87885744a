// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/peer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qx {
namespace {

// Decides whether a path may be read as a peer's file, then opens and reads it within a size
// limit. `LookAt` resolves folder and file to their real places, compares them and checks the
// type; one caller only reports its answer, the other opens the resolved path and checks the
// descriptor too. Reading builds on that open. Both paths have to be resolved before they are
// compared, because a link in either would make the comparison of texts meaningless.
constexpr int kMaxLinks = 40;

// The names of `path` between its slashes, in order.
std::vector<std::string> NamesOf(std::string_view path) {
    // Empty pieces are dropped, so "/a//b/" gives "a" and "b", and "/" gives no names.
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        // `find` gives npos after the last slash; `min` turns that into the end of the text, so
        // the last name is taken as well.
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) names.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path += "/" + name;
    return path.empty() ? "/" : path;
}

bool Inside(const std::string& path, const std::string& folder) {
    // The root already ends in its slash, so the general test below, which looks for a slash after
    // the folder's name, would not fit it.
    if (folder == "/") return path.size() > 1;
    // The slash test keeps "/club2/log" from counting as inside "/club". The folder itself is not
    // inside itself.
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

}  // namespace

std::string UnreadableReason(int error) {
    // ELOOP comes from the link count in `RealPath` and, by POSIX, also from an open with
    // O_NOFOLLOW that meets a link.
    if (error == ELOOP) return "a link loop";
    return "unreadable, " + std::string(std::strerror(error));
}

Result<std::string> RealPath(FileOps& ops, const std::string& path) {
    std::string start = path.empty() ? "." : path;
    if (start.front() != '/') {
        std::string here(4096, '\0');
        if (::getcwd(here.data(), here.size()) == nullptr) return LastError("getcwd", path);
        here.resize(std::strlen(here.c_str()));
        start = here + "/" + start;
    }
    // The names still to walk, the next one last.
    std::vector<std::string> pending = NamesOf(start);
    // The list is reversed so that the next name is popped from the back and a link's target can
    // be pushed there.
    std::reverse(pending.begin(), pending.end());
    std::vector<std::string> resolved;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".") continue;
        // The names in `resolved` have had their links followed, so ".." after a link leads to the
        // parent of the link's target. At the root it changes nothing.
        if (name == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        resolved.push_back(name);
        const std::string here = Joined(resolved);
        struct stat info {};
        if (ops.Lstat(here.c_str(), &info) != 0) {
            // Only the last name may be missing; a missing folder on the way is an error.
            if (errno == ENOENT && pending.empty()) return here;
            return LastError("stat", here);
        }
        if (!S_ISLNK(info.st_mode)) continue;
        // The count covers the whole walk, so two links pointing at each other end here at the
        // 41st step.
        if (++links > kMaxLinks) return FileError{ELOOP, "follow link", path};
        // The 256 spare bytes leave room for the target when the size stated is 0, as for links
        // under /proc on Linux.
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = ops.Readlink(here.c_str(), target.data(), target.size());
        if (length < 0) return LastError("read link", here);
        target.resize(static_cast<std::size_t>(length));
        if (target.empty()) return FileError{ENOENT, "read link", here};
        // A relative target starts in the folder that holds the link, so the link's own name is
        // taken off; an absolute one starts at the root. For "/club/log" pointing to "../x/log"
        // this leaves "/club", and the walk ends at "/x/log".
        resolved.pop_back();
        if (target.front() == '/') resolved.clear();
        std::vector<std::string> names = NamesOf(target);
        // The target's names go in reversed, so its first name is walked next and the rest of the
        // old path after its last.
        pending.insert(pending.end(), names.rbegin(), names.rend());
    }
    return Joined(resolved);
}

namespace {

// The real place of a peer's file that may be opened, or why it may not.
Result<std::string, PeerFileRefused> LookAt(FileOps& ops, const std::string& path,
                                            const std::string& within) {
    auto folder = RealPath(ops, within);
    if (!folder) return PeerFileRefused{UnreadableReason(folder.error().error)};
    auto real = RealPath(ops, path);
    if (!real) return PeerFileRefused{UnreadableReason(real.error().error)};
    if (!Inside(real.value(), folder.value()))
        return PeerFileRefused{std::string(kLinkOutOfTheClub)};
    struct stat info {};
    // `RealPath` accepts a missing last name, so a file that does not exist is reported here.
    if (ops.Lstat(real.value().c_str(), &info) != 0)
        return PeerFileRefused{UnreadableReason(errno)};
    if (!S_ISREG(info.st_mode)) return PeerFileRefused{std::string(FileKind(info.st_mode))};
    return std::move(real.value());
}

}  // namespace

std::optional<std::string> PeerFileRefusal(FileOps& ops, const std::string& path,
                                           const std::string& within) {
    auto looked = LookAt(ops, path, within);
    if (looked) return std::nullopt;
    return looked.error().reason;
}

Result<FileHandle, std::string> OpenPeerFile(FileOps& ops, const std::string& path,
                                             const std::string& within) {
    auto real = LookAt(ops, path, within);
    if (!real) return real.error().reason;
    // What was looked at may have been swapped since: no link is followed now,
    // no open waits, and the type is checked again on what was opened.
    auto file = FileHandle::Open(ops, real.value(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!file) return UnreadableReason(file.error().error);
    auto opened = file.value().Stat();
    if (!opened) return UnreadableReason(opened.error().error);
    if (!S_ISREG(opened.value().st_mode)) return std::string(FileKind(opened.value().st_mode));
    return std::move(file.value());
}

Result<std::string, PeerFileRefused> ReadPeerFile(FileOps& ops, const std::string& path,
                                                  const std::string& within, std::size_t limit) {
    auto file = OpenPeerFile(ops, path, within);
    if (!file) return PeerFileRefused{file.error()};
    // One byte more than the limit tells a full file from a larger one. With a limit of 100, a
    // file of 100 bytes leaves the last byte unread and passes; 101 bytes fill the buffer and are
    // refused.
    std::string text(limit + 1, '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t got = ops.Read(file.value().fd(), text.data() + have, text.size() - have);
        // A read cut short by a signal is repeated, and a short read just continues at `have`.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return PeerFileRefused{UnreadableReason(errno)};
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) return PeerFileRefused{"too large"};
    text.resize(have);
    return text;
}

std::string FolderOf(const std::string& path) {
    const std::string directory = SplitPath(path).directory;
    return directory.empty() ? "." : directory;
}

}  // namespace qx
