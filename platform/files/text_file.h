// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading, durable appending and atomic replacing of sequential
// text files, over a `FileOps`. Every failure comes back as a `FileError` with
// the operating system's reason; none leaves a file half written: an append
// either adds all its bytes or leaves the file as it was, a replace either
// puts the whole new content in place or leaves the old file byte for byte.
// Nothing here prints, sleeps or exits.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"

namespace qx {

// Which file, and which version of it, as the system reports it. Two equal
// stamps mean nobody has written the file in between.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    static FileStamp Of(const struct stat& info);
    bool operator==(const FileStamp&) const = default;
};

// All bytes of the file at `path`. Anything but a regular file is refused
// (`NotARegularFile`; a directory with EISDIR), looked at before any open
// and checked again on the open descriptor, and never waited on.
// `stamp`, when given, receives the stamp of the file read.
Result<std::string> ReadAllBytes(FileOps& ops, const std::string& path, FileStamp* stamp = nullptr);

// Adds `bytes` at the end of `directory`/`name` with one write (continued
// after short writes), flushes the file to disk, and flushes the directory too
// when the call created the file. On any failure the file is cut back to its
// size before the call, or removed when the call created it; when that fails
// too, the error says that the bytes may be there (`mayBeWritten`). Gives the stamp
// of the file as written. A file there that is not a regular file is refused
// without a byte written, and the open never waits on it.
Result<FileStamp> AppendDurably(FileOps& ops, const std::string& directory, const std::string& name,
                                std::string_view bytes);

// Receives the new content of a file being replaced and writes it out in large
// blocks. The first failure is kept; later bytes are then dropped.
class ContentWriter {
public:
    explicit ContentWriter(const FileHandle& file);
    void Append(std::string_view bytes);
    bool Failed() const { return !failure_.ok(); }
    // Writes what is still buffered; the first failure of the whole run.
    FileStatus Finish();

private:
    const FileHandle& file_;
    std::string buffer_;
    FileStatus failure_;
};

using ContentProducer = std::function<void(ContentWriter&)>;

// The names of temporary files made for `name`: "." name ".tmp-", which a
// random suffix completes. The leading dot keeps them out of file lists.
std::string TemporaryNamePrefix(std::string_view name);

// Replaces `directory`/`name` by what `produce` writes, never truncating the
// only copy: the content goes into a new temporary file in the same directory
// (named `temporaryPrefix` plus a random suffix), which is flushed, closed,
// given the old file's owner, group and permissions and renamed over the old
// file; then the directory is flushed. An existing file that cannot be opened
// for writing, one that is not a regular file, and one whose owner or group
// the process may not give the new file are not replaced. On failure before
// the rename the temporary file is removed and the old file is untouched.
// Once the rename has taken effect the call succeeds: a failed flush of the
// directory after it is not reported, as it only leaves the rename's
// durability to the next flush. Gives the new file's stamp.
Result<FileStamp> ReplaceAtomically(FileOps& ops, const std::string& directory,
                                    const std::string& name, const std::string& temporaryPrefix,
                                    const ContentProducer& produce);

}  // namespace qx
