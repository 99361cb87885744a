// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/modal_box.h"

#include <algorithm>

#include "platform/forms/label_wrap.h"

namespace qx {
namespace {

constexpr std::uint8_t kBody = Attr(7, 0);
constexpr std::uint8_t kTitle = Attr(1, 15);
constexpr std::uint8_t kButton = Attr(7, 0);
constexpr std::uint8_t kButtonFocused = Attr(1, 15);
constexpr std::uint8_t kField = Attr(0, 7);
// Boxes stay within screen rows 0-23, so they fit an 80x24 terminal.
constexpr int kUsableRows = 24;
constexpr int kMaxWidth = 78;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

int LowerLetter(const Event& e) {
    if (e.key != Key::Char) return 0;
    const int c = e.ch;
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

}  // namespace

void ModalBox::Place(int height, int width) {
    height_ = std::min(height, kUsableRows);
    width_ = std::min(width, kMaxWidth);
    top_ = (kUsableRows - height_) / 2;
    left_ = (kScreenCols - width_) / 2;
}

void ModalBox::DrawFrame(Screen& screen, const std::string& title) const {
    screen.Fill(top_, left_, height_, width_, ' ', kBody);
    screen.Frame(top_, left_, height_, width_, kBody);
    screen.Fill(top_, left_, 1, width_, ' ', kTitle);
    const std::uint8_t controlBox[] = {'[', 0xFE, ']'};
    for (int i = 0; i < 3; ++i) screen.Put(top_, left_ + i, controlBox[i], kTitle);
    std::string_view t = title;
    if (static_cast<int>(t.size()) > width_ - 8) t = t.substr(0, std::max(0, width_ - 8));
    screen.PutText(top_, left_ + (width_ - static_cast<int>(t.size())) / 2, t, kTitle);
}

std::vector<int> ModalBox::ButtonColumns(const std::vector<std::string>& labels) const {
    int total = 0;
    for (const auto& l : labels) total += static_cast<int>(l.size()) + 4;
    total += 2 * (static_cast<int>(labels.size()) - 1);
    std::vector<int> cols;
    int col = left_ + (width_ - total) / 2;
    for (const auto& l : labels) {
        cols.push_back(col);
        col += static_cast<int>(l.size()) + 6;
    }
    return cols;
}

void ModalBox::DrawButtons(Screen& screen, const std::vector<std::string>& labels,
                           int focused) const {
    const auto cols = ButtonColumns(labels);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::uint8_t attr = static_cast<int>(i) == focused ? kButtonFocused : kButton;
        screen.PutText(ButtonRow(), cols[i], "[ " + labels[i] + " ]", attr);
    }
}

int ModalBox::ButtonAt(const std::vector<std::string>& labels, const Event& e) const {
    if (e.key != Key::Click || e.row != ButtonRow()) return -1;
    const auto cols = ButtonColumns(labels);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (e.col >= cols[i] && e.col < cols[i] + static_cast<int>(labels[i].size()) + 4)
            return static_cast<int>(i);
    return -1;
}

MessageBoxView::MessageBoxView(std::string title, const std::string& text, Buttons buttons)
    : title_(std::move(title)), lines_(SplitLines(text)), buttons_(buttons) {
    int width = static_cast<int>(title_.size()) + 10;
    for (const auto& l : lines_) width = std::max(width, static_cast<int>(l.size()) + 4);
    width = std::max(width, 24);
    const int maxLines = kUsableRows - 5;
    if (static_cast<int>(lines_.size()) > maxLines) lines_.resize(maxLines);
    Place(static_cast<int>(lines_.size()) + 5, width);
}

std::vector<std::string> MessageBoxView::Labels() const {
    if (buttons_ == Buttons::OK) return {"OK"};
    return {"Yes", "No"};
}

void MessageBoxView::Draw(Screen& screen) const {
    DrawFrame(screen, title_);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        screen.PutText(Top() + 2 + static_cast<int>(i), Left() + 2,
                       std::string_view(lines_[i]).substr(0, std::max(0, Width() - 4)), kBody);
    DrawButtons(screen, Labels(), focused_);
}

void MessageBoxView::Choose(int button) {
    answer_ = buttons_ == Buttons::OK ? Answer::OK : (button == 0 ? Answer::Yes : Answer::No);
    Finish();
}

void MessageBoxView::Cancel() { Choose(buttons_ == Buttons::OK ? 0 : 1); }

void MessageBoxView::HandleEvent(const Event& e, bool /*insertMode*/) {
    const int buttons = buttons_ == Buttons::OK ? 1 : 2;
    if (OnControlBox(e)) return Cancel();
    if (const int b = ButtonAt(Labels(), e); b >= 0) return Choose(b);
    switch (e.key) {
        case Key::Enter: return Choose(focused_);
        case Key::Escape: return Cancel();
        case Key::F4:
            if (e.alt) Cancel();
            return;
        case Key::Tab:
        case Key::Right: focused_ = (focused_ + 1) % buttons; return;
        case Key::BackTab:
        case Key::Left: focused_ = (focused_ + buttons - 1) % buttons; return;
        case Key::Char:
            if (e.ch == ' ') return Choose(focused_);
            break;
        default: break;
    }
    const int letter = LowerLetter(e) ? LowerLetter(e) : (e.key == Key::Alt ? e.ch : 0);
    if (buttons_ == Buttons::YesNo && letter == 'y') return Choose(0);
    if (buttons_ == Buttons::YesNo && letter == 'n') return Choose(1);
    if (buttons_ == Buttons::OK && letter == 'o') return Choose(0);
}

InputBoxView::InputBoxView(std::string title, const std::string& prompt)
    : title_(std::move(title)) {
    constexpr int kWidth = 60;
    prompt_ = WrapLabel(prompt, kWidth - 4, 6);
    if (prompt_.empty()) prompt_.emplace_back();
    Place(static_cast<int>(prompt_.size()) + 7, kWidth);
}

void InputBoxView::Draw(Screen& screen) const {
    DrawFrame(screen, title_);
    for (std::size_t i = 0; i < prompt_.size(); ++i)
        screen.PutText(Top() + 2 + static_cast<int>(i), Left() + 2, prompt_[i], kBody);
    const int width = FieldWidth();
    screen.Fill(FieldRow() + 1, Left() + 2, 1, width, ' ', kField);
    const std::size_t first = field_.Scroll(width);
    const std::string& text = field_.Text();
    if (first < text.size())
        screen.PutText(FieldRow() + 1, Left() + 2, std::string_view(text).substr(first, width),
                       kField);
    DrawButtons(screen, {"OK", "Cancel"}, focused_ - 1);
}

bool InputBoxView::Caret(int& row, int& col) const {
    row = FieldRow() + 1;
    col = Left() + 2 + static_cast<int>(field_.Caret() - field_.Scroll(FieldWidth()));
    return true;
}

void InputBoxView::Cancel() {
    answer_.clear();
    Finish();
}

void InputBoxView::HandleEvent(const Event& e, bool insertMode) {
    if (OnControlBox(e)) return Cancel();
    if (const int b = ButtonAt({"OK", "Cancel"}, e); b >= 0) {
        if (b == 1) return Cancel();
        answer_ = field_.Text();
        return Finish();
    }
    switch (e.key) {
        case Key::Enter:
            if (focused_ == 2) return Cancel();
            answer_ = field_.Text();
            return Finish();
        case Key::Escape: return Cancel();
        case Key::F4:
            if (e.alt) Cancel();
            return;
        case Key::Tab: focused_ = (focused_ + 1) % 3; return;
        case Key::BackTab: focused_ = (focused_ + 2) % 3; return;
        case Key::Backspace:
            if (focused_ == 0) field_.Backspace();
            return;
        case Key::Char:
            if (focused_ == 0) {
                field_.Type(e.ch, insertMode);
            } else if (e.ch == ' ') {
                if (focused_ == 2) return Cancel();
                answer_ = field_.Text();
                return Finish();
            }
            return;
        default:
            if (focused_ == 0) field_.HandleKey(e);
            return;
    }
}

}  // namespace qx
