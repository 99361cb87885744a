// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files other stations' laptops put in the club folder (their logs,
// their marks, the station file) arrive through the file sync and are
// hostile: a symbolic link there may point at a device of this laptop (a
// serial port, whose mere opening raises DTR and RTS and can key a
// transmitter) or at a file outside the club folder. Such a file is looked
// at before it is opened and opened only when it is a regular file whose
// real place lies within the folder given: its path resolved link by link,
// its type looked at, then opened without following a link, without waiting
// and without becoming a controlling terminal, and its type checked once more
// on the open descriptor. Everything goes through `FileOps`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"

namespace qx {

// Why a peer's file is not read, short enough for the notice line: "a link
// loop", "unreadable, Permission denied".
std::string UnreadableReason(int error);

// The reason for a file found outside the folder it must lie in.
inline constexpr std::string_view kLinkOutOfTheClub = "a link out of the club folder";

// `path` with every symbolic link in it followed, "." and ".." resolved, as
// an absolute path; the last name need not exist. Fails with ELOOP after 40
// links, with the system's error when a folder on the way cannot be looked at.
Result<std::string> RealPath(FileOps& ops, const std::string& path);

// Why `path` is not to be opened as a peer's file, looked at without opening
// it: its real place outside the folder `within`, or not a regular file;
// nothing when it may be opened.
std::optional<std::string> PeerFileRefusal(FileOps& ops, const std::string& path,
                                           const std::string& within);

// Opens `path` for reading when it is a regular file whose real place lies
// inside the folder `within`; otherwise the reason: "a link out of the club
// folder", "a character device", "a FIFO (named pipe)", "a link loop",
// "unreadable, No such file or directory".
Result<FileHandle, std::string> OpenPeerFile(FileOps& ops, const std::string& path,
                                             const std::string& within);

// The folder a peer's file lies in, for `within` when the file may reach
// no further than its own folder: "." for a bare name.
std::string FolderOf(const std::string& path);

// Why a peer's file was not read (`ReadPeerFile`).
struct PeerFileRefused {
    std::string reason;
};

// All of a peer's small file opened as `OpenPeerFile` opens it, when it holds
// at most `limit` bytes (a file that states no size but never ends is not read
// past it); otherwise the reason ("... too large" when it holds more).
Result<std::string, PeerFileRefused> ReadPeerFile(FileOps& ops, const std::string& path,
                                                  const std::string& within, std::size_t limit);

}  // namespace qx
