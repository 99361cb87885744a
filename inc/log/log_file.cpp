#include "log/log_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "log/contact_line.h"
#include "log/log_reader.h"

namespace qx {
namespace {

// The temporaries of a rewrite always carry the lower-case name, whatever the
// spelling of the log itself, so that the clean-up finds them.
const std::string& TemporaryPrefix() {
    static const std::string prefix = TemporaryNamePrefix(kLogFileName);
    return prefix;
}

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool HoldsEndOfData(std::string_view text) { return LogDataEnd(text) != text.size(); }

// A line without a quote or a Ctrl-Z reads back as exactly the one entry
// written, leaving the reader ready for the next.
bool PlainLine(std::string_view line) {
    return line.find_first_of(std::string_view("\"\x1A", 2)) == std::string_view::npos;
}

// The stamp worth keeping after reading or writing `data`.
std::optional<FileStamp> CleanStamp(std::string_view data, std::string_view separator,
                                    const FileStamp& stamp) {
    if (HoldsEndOfData(data) || !separator.empty()) return std::nullopt;
    return stamp;
}

}  // namespace

std::vector<std::string> ListLogFiles(const std::string& directory) {
    std::vector<std::string> names;
    auto entries = ReadDirectory(directory);
    if (!entries) return names;
    for (const DirectoryEntry& entry : entries.value()) {
        if (entry.regular && SameLetters(entry.name, kLogFileName)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FindLogName(const std::string& directory) {
    const std::string exact(kLogFileName);
    struct stat info {};
    if (::lstat(JoinPath(directory, exact).c_str(), &info) == 0) return exact;
    std::vector<std::string> others = ListLogFiles(directory);
    return others.empty() ? exact : others.front();
}

LogFile::LogFile(std::string directory, FileOps& ops)
    : ops_(&ops),
      directory_(std::move(directory)),
      name_(FindLogName(directory_)),
      path_(JoinPath(directory_, name_)) {}

std::optional<LockError> LogFile::Lock() {
    if (lock_) return std::nullopt;
    auto lock = DirectoryLock::Acquire(*ops_, directory_);
    if (!lock) return lock.error();
    lock_.emplace(std::move(lock.value()));
    return std::nullopt;
}

FileStatus LogFile::RemoveStaleTemporaries() {
    auto entries = ReadDirectory(directory_);
    if (!entries) return entries.error();
    FileStatus failure;
    for (const DirectoryEntry& entry : entries.value()) {
        if (!entry.regular || !entry.name.starts_with(TemporaryPrefix())) continue;
        const std::string path = JoinPath(directory_, entry.name);
        if (ops_->Unlink(path.c_str()) != 0 && errno != ENOENT && !failure) {
            failure = LastError("remove", path);
        }
    }
    return failure;
}

Result<std::vector<std::string>> LogFile::Load() {
    FileStamp stamp;
    auto data = ReadAllBytes(*ops_, path_, &stamp);
    if (!data) {
        clean_.reset();
        return data.error();
    }
    LogReading reading = ReadLog(data.value());
    clean_ = CleanStamp(data.value(), reading.separator, stamp);
    return std::move(reading.entries);
}

FileStatus LogFile::Append(std::string_view line) {
    const std::string entry = LogEntry(line);
    struct stat info {};
    if (ops_->Stat(path_.c_str(), &info) != 0) {
        if (errno != ENOENT) return LastError("stat", path_);
    } else if (!clean_ || *clean_ != FileStamp::Of(info)) {
        return AppendAfterScan(entry, PlainLine(line));
    }
    return Remember(AppendDurably(*ops_, directory_, name_, entry), PlainLine(line));
}

// The file changed since this object last saw it: look for a Ctrl-Z and a torn
// last entry before writing.
FileStatus LogFile::AppendAfterScan(const std::string& entry, bool plain) {
    auto data = ReadAllBytes(*ops_, path_);
    if (!data) return data.error();
    const std::string_view log = std::string_view(data.value()).substr(0, LogDataEnd(data.value()));
    const std::string_view separator = SeparatorBeforeAppend(log);
    if (!HoldsEndOfData(data.value())) {
        return Remember(AppendDurably(*ops_, directory_, name_, std::string(separator) + entry),
                        plain);
    }
    return Remember(ReplaceAtomically(*ops_, directory_, name_, TemporaryPrefix(),
                                      [&](ContentWriter& out) {
                                          out.Append(log);
                                          out.Append(separator);
                                          out.Append(entry);
                                      }),
                    plain);
}

FileStatus LogFile::Rewrite(std::size_t count,
                            const std::function<std::string_view(std::size_t)>& lineAt) {
    bool plain = true;
    auto written =
        ReplaceAtomically(*ops_, directory_, name_, TemporaryPrefix(), [&](ContentWriter& out) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::string_view line = lineAt(i);
                plain = plain && PlainLine(line);
                out.Append("\"");
                out.Append(line);
                out.Append("\"\r\n");
            }
        });
    return Remember(std::move(written), plain);
}

FileStatus LogFile::Rewrite(const std::vector<std::string>& lines) {
    return Rewrite(lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); });
}

// After writing only plain lines the file ends at an entry boundary and holds
// no Ctrl-Z, so the next append can go straight to its end.
FileStatus LogFile::Remember(Result<FileStamp> written, bool plain) {
    clean_.reset();
    if (!written) return written.error();
    if (plain) clean_ = written.value();
    return std::nullopt;
}

}  // namespace qx
