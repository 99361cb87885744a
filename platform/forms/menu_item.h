// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu item on the window's menu bar. The window draws the bar; choosing
// an item runs its click procedure.
#include "platform/forms/control.h"
#include "platform/forms/label_wrap.h"

namespace qx {

class MenuItem final : public Control {
public:
    MenuItem(Window& owner, const ControlDef& def)
        : Control(owner, def), caption_(ParseCaption(def.caption)) {}

    const qx::Caption& ShownCaption() const { return caption_; }
    void Choose() { FireClick(); }
    char AccessKey() const override { return caption_.AccessKey(); }
    void Draw(Screen&, int, int) const override {}

protected:
    bool Focusable() const override { return false; }

private:
    qx::Caption caption_;
};

}  // namespace qx
