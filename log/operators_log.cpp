// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/operators_log.h"

#include <cerrno>

#include "platform/files/text_file.h"

namespace qx {

// Keeps the current sign-on in memory beside the file in `folder_`: Load takes it from the file,
// SignOn sets it without reading the file again. Only the address of `ops` is kept, so it must
// outlive this object.
OperatorsLog::OperatorsLog(std::string folder, FileOps& ops)
    : folder_(std::move(folder)), ops_(&ops) {}

FileStatus OperatorsLog::Load() {
    const std::string path = folder_ + "/" + std::string(fd::kOperatorsFileName);
    Result<std::string> bytes = ReadAllBytes(*ops_, path);
    if (!bytes) {
        if (bytes.error().error == ENOENT) return {};
        return bytes.error();
    }
    const fd::OperatorsFile file = fd::ParseOperatorsFile(bytes.value());
    // back() on an empty list is undefined, so a file without sign-ons gives an empty one.
    current_ = file.signOns.empty() ? fd::SignOn{} : file.signOns.back();
    return {};
}

FileStatus OperatorsLog::SignOn(const fd::SignOn& signOn) {
    Result<FileStamp> written = AppendDurably(*ops_, folder_, std::string(fd::kOperatorsFileName),
                                              fd::OperatorsLine(signOn));
    if (!written) return written.error();
    current_ = signOn;
    return {};
}

}  // namespace qx
