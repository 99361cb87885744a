// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/label_wrap.h"

namespace qx {

char Caption::AccessKey() const {
    if (accessIndex < 0) return 0;
    char c = text[accessIndex];
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

Caption ParseCaption(std::string_view caption) {
    Caption out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && out.accessIndex < 0)
                out.accessIndex = static_cast<int>(out.text.size());
        }
        out.text.push_back(caption[i]);
    }
    return out;
}

std::vector<std::string> WrapLabel(std::string_view text, int width, int height) {
    std::vector<std::string> rows;
    if (width <= 0 || height <= 0) return rows;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (static_cast<int>(rows.size()) < height && pos < n) {
        std::string row;
        std::size_t lastBlank = std::string::npos;  // index in `row` just after a blank
        std::size_t blankPos = 0;                   // position in `text` after that blank
        bool forced = false;
        while (pos < n) {
            char c = text[pos];
            if (c == '\r' || c == '\n') {
                pos += (c == '\r' && pos + 1 < n && text[pos + 1] == '\n') ? 2 : 1;
                forced = true;
                break;
            }
            if (static_cast<int>(row.size()) == width) break;
            row.push_back(c);
            ++pos;
            if (c == ' ' || c == '\t') {
                lastBlank = row.size();
                blankPos = pos;
            }
        }
        if (!forced && pos < n && text[pos] != '\r' && text[pos] != '\n') {
            // The row is full and the text goes on: break after the last blank,
            // or cut the overlong word and drop the rest of it.
            if (text[pos] == ' ' || text[pos] == '\t') {
                // The next character is a blank: the row ends at the width and
                // the blank itself starts nothing.
                ++pos;
            } else if (lastBlank != std::string::npos) {
                row.resize(lastBlank);
                pos = blankPos;
            } else {
                while (pos < n && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r' &&
                       text[pos] != '\n')
                    ++pos;
                if (pos < n && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace qx
