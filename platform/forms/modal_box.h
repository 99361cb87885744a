// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal boxes: a message box (title, text with CR LF line breaks, OK
// alone or Yes and No with Yes the default) and an input box (prompt, a text
// field, OK and Cancel). Each is drawn over the windows, takes all input
// while it is open, and ends with an answer. Toolkit::MessageBox and
// Toolkit::InputBox run them in a nested event loop.
#include <string>
#include <vector>

#include "platform/forms/event.h"
#include "platform/forms/line_editor.h"
#include "platform/forms/screen.h"

namespace qx {

enum class Buttons { OK, YesNo };
enum class Answer { OK, Yes, No };

class ModalBox {
public:
    virtual ~ModalBox() = default;
    virtual void Draw(Screen& screen) const = 0;
    // Every event but Quit, Insert, Resize and Refused, which the toolkit
    // handles itself. `insertMode`: the toolkit's insert/overtype mode.
    virtual void HandleEvent(const Event& e, bool insertMode) = 0;
    // Ends the box as closing it without a choice does (No, Cancel, OK).
    virtual void Cancel() = 0;
    // Where the caret stands on the screen, or false when the box shows none.
    virtual bool Caret(int& /*row*/, int& /*col*/) const { return false; }
    bool Done() const { return done_; }

    int Top() const { return top_; }
    int Left() const { return left_; }
    int Height() const { return height_; }
    int Width() const { return width_; }

protected:
    void Place(int height, int width);
    void DrawFrame(Screen& screen, const std::string& title) const;
    bool OnControlBox(const Event& e) const {
        return e.key == Key::Click && e.row == top_ && e.col >= left_ && e.col < left_ + 3;
    }
    // One row of buttons centred on the box's button row; returns the index of
    // the button under a click, or -1.
    int ButtonAt(const std::vector<std::string>& labels, const Event& e) const;
    void DrawButtons(Screen& screen, const std::vector<std::string>& labels, int focused) const;
    int ButtonRow() const { return top_ + height_ - 2; }
    void Finish() { done_ = true; }

private:
    std::vector<int> ButtonColumns(const std::vector<std::string>& labels) const;
    bool done_ = false;
    int top_ = 0, left_ = 0, height_ = 0, width_ = 0;
};

class MessageBoxView final : public ModalBox {
public:
    MessageBoxView(std::string title, const std::string& text, Buttons buttons);
    void Draw(Screen& screen) const override;
    void HandleEvent(const Event& e, bool insertMode) override;
    void Cancel() override;
    Answer Result() const { return answer_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Title() const { return title_; }

private:
    void Choose(int button);
    std::vector<std::string> Labels() const;

    std::string title_;
    std::vector<std::string> lines_;
    Buttons buttons_;
    int focused_ = 0;  // Yes (or OK) first
    Answer answer_ = Answer::No;
};

class InputBoxView final : public ModalBox {
public:
    InputBoxView(std::string title, const std::string& prompt);
    void Draw(Screen& screen) const override;
    void HandleEvent(const Event& e, bool insertMode) override;
    void Cancel() override;
    // The text typed when OK was chosen; the empty text after Cancel.
    const std::string& Result() const { return answer_; }
    // In the text field.
    bool Caret(int& row, int& col) const override;

private:
    int FieldRow() const { return Top() + 2 + static_cast<int>(prompt_.size()); }
    int FieldWidth() const { return Width() - 4; }

    std::string title_;
    std::vector<std::string> prompt_;
    LineEditor field_;
    int focused_ = 0;  // 0 the field, 1 OK, 2 Cancel
    std::string answer_;
};

}  // namespace qx
