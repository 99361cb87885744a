// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file list box: the regular, non-hidden files of the toolkit's directory
// (`Toolkit::SetFileSystem`) whose names match its pattern with letter case
// ignored ("*" and "?" are wildcards). The list is taken once, when the
// control is created.
#include <string>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/forms/control.h"

namespace qx {

class FileListBox final : public Control {
public:
    FileListBox(Window& owner, const ControlDef& def);

    int ListCount() const { return static_cast<int>(files_.size()); }
    const std::vector<std::string>& Files() const { return files_; }

    void Draw(Screen& screen, int row, int col) const override;

private:
    std::vector<std::string> files_;
};

// True when `name` matches `pattern`, letter case ignored.
bool MatchesFilePattern(std::string_view pattern, std::string_view name);
// The regular, non-hidden files of `directory` matching `pattern`, sorted.
// An unreadable directory lists none.
std::vector<std::string> ListMatchingFiles(FileOps& ops, const std::string& directory,
                                           std::string_view pattern);

}  // namespace qx
