// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label: a caption wrapped to the label's width and height; never takes
// the focus.
#include "platform/forms/control.h"
#include "platform/forms/label_wrap.h"

namespace qx {

class Label final : public Control {
public:
    Label(Window& owner, const ControlDef& def);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    void Draw(Screen& screen, int row, int col) const override;

protected:
    bool Focusable() const override { return false; }

private:
    std::string caption_;
    qx::Caption shown_;
};

}  // namespace qx
