// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command button. Enter or Space while it has the focus, a click, or Alt
// with its access key presses it.
#include "platform/forms/control.h"
#include "platform/forms/label_wrap.h"

namespace qx {

class CommandButton final : public Control {
public:
    CommandButton(Window& owner, const ControlDef& def);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void Press() { FireClick(); }

    void Draw(Screen& screen, int row, int col) const override;
    void ProcessCode(std::int16_t code) override;
    void HandleClick(int row, int col) override;
    char AccessKey() const override { return shown_.AccessKey(); }

private:
    std::string caption_;
    qx::Caption shown_;
};

}  // namespace qx
