// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/file_list_box.h"

#include <algorithm>

#include "platform/forms/window.h"
#include "platform/text/cp850.h"

namespace qx {

bool MatchesFilePattern(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        for (std::size_t i = 0; i <= name.size(); ++i)
            if (MatchesFilePattern(pattern.substr(1), name.substr(i))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern[0] != '?' && UpperCase850(static_cast<std::uint8_t>(pattern[0])) !=
                                 UpperCase850(static_cast<std::uint8_t>(name[0])))
        return false;
    return MatchesFilePattern(pattern.substr(1), name.substr(1));
}

std::vector<std::string> ListMatchingFiles(FileOps& ops, const std::string& directory,
                                           std::string_view pattern) {
    std::vector<std::string> out;
    auto entries = ops.ListDirectory(directory);
    if (!entries) return out;
    for (const DirectoryEntry& entry : entries.value()) {
        if (entry.name.empty() || entry.name[0] == '.') continue;  // hidden files are not listed
        if (entry.regular && MatchesFilePattern(pattern, entry.name)) out.push_back(entry.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

FileListBox::FileListBox(Window& owner, const ControlDef& def)
    : Control(owner, def),
      files_(ListMatchingFiles(owner.Files(), owner.Directory(), def.caption)) {}

void FileListBox::Draw(Screen& screen, int row, int col) const {
    screen.Fill(row, col, Height(), Width(), ' ', Colours());
    for (int r = 0; r < Height() && r < ListCount(); ++r)
        screen.PutText(row + r, col, std::string_view(files_[r]).substr(0, Width()), Colours());
}

}  // namespace qx
