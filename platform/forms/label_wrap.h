// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a caption is laid out: access keys ("&x" marks x, "&&" shows "&") and
// the label wrapping rule (break after the last blank or tab that fits, cut a
// word longer than the width and drop its remainder, CR/LF/CR LF force a
// break, rows beyond the height are not shown).
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Caption {
    std::string text;        // what is shown, without the "&" marks
    int accessIndex = -1;    // position of the access-key character in `text`
    char AccessKey() const;  // the access key in lower case, or 0
};

Caption ParseCaption(std::string_view caption);

// The rows of `text` wrapped to `width` columns, at most `height` rows.
std::vector<std::string> WrapLabel(std::string_view text, int width, int height);

}  // namespace qx
