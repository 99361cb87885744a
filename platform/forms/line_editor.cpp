// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/line_editor.h"

#include "platform/text/text.h"

namespace qx {

void LineEditor::SetText(std::string text) {
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    if (text == text_) return;
    selected_ = false;
    text_ = std::move(text);
    caret_ = 0;
    scroll_ = 0;
}

void LineEditor::SelectAll() {
    selected_ = !text_.empty();
    caret_ = text_.size();
}

bool LineEditor::Type(std::uint8_t ch, bool insertMode) {
    const char c = static_cast<char>(ch);
    if (selected_) {
        selected_ = false;
        text_.assign(1, c);
        caret_ = 1;
        scroll_ = 0;
        return true;
    }
    if (!insertMode && caret_ < text_.size()) {
        text_[caret_++] = c;
        return true;
    }
    if (text_.size() >= kMaxTextLength) return false;
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
    ++caret_;
    return true;
}

void LineEditor::Backspace() {
    if (selected_) {
        selected_ = false;
        text_.clear();
        caret_ = scroll_ = 0;
        return;
    }
    if (caret_ == 0) return;
    text_.erase(--caret_, 1);
}

void LineEditor::HandleKey(const Event& e) {
    if (selected_ && e.key == Key::Delete) {
        Backspace();
        return;
    }
    selected_ = false;
    switch (e.key) {
        case Key::Left:
            if (caret_ > 0) --caret_;
            return;
        case Key::Right:
            if (caret_ < text_.size()) ++caret_;
            return;
        case Key::Home: caret_ = 0; return;
        case Key::End: caret_ = text_.size(); return;
        case Key::Delete:
            if (caret_ < text_.size()) text_.erase(caret_, 1);
            return;
        default: return;
    }
}

std::size_t LineEditor::Scroll(int width) const {
    if (width <= 0) return caret_;
    const auto w = static_cast<std::size_t>(width);
    if (caret_ < scroll_) scroll_ = caret_;
    if (caret_ >= scroll_ + w) scroll_ = caret_ - w + 1;
    if (scroll_ > text_.size()) scroll_ = text_.size();
    return scroll_;
}

}  // namespace qx
