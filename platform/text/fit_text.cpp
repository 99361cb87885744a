// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/fit_text.h"

namespace qx {

std::string FitEnd(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    if (width == 0) return {};
    return std::string(text.substr(0, width - 1)) + kCutMark;
}

std::string FitMiddle(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    if (width < 3) return FitEnd(text, width);
    const std::size_t kept = width - 1;
    // The head says what the text is about; two thirds of the room are its.
    const std::size_t head = kept * 2 / 3;
    const std::size_t tail = kept - head;
    return std::string(text.substr(0, head)) + kCutMark +
           std::string(text.substr(text.size() - tail));
}

std::string JoinWithin(const std::vector<std::string>& items, std::size_t width,
                       std::string_view separator) {
    std::string whole;
    for (std::size_t i = 0; i < items.size(); ++i)
        whole += (i ? std::string(separator) : std::string()) + items[i];
    if (whole.size() <= width) return whole;
    // The most items whose list and " +N more" for the others fit.
    for (std::size_t shown = items.size() - 1; shown >= 1; --shown) {
        std::string text;
        for (std::size_t i = 0; i < shown; ++i)
            text += (i ? std::string(separator) : std::string()) + items[i];
        text += " +" + std::to_string(items.size() - shown) + " more";
        if (text.size() <= width) return text;
    }
    const std::string more =
        items.size() > 1 ? " +" + std::to_string(items.size() - 1) + " more" : std::string();
    if (more.size() >= width) return FitEnd(whole, width);
    return FitEnd(items.front(), width - more.size()) + more;
}

}  // namespace qx
