// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/control.h"

#include "platform/forms/runtime_error.h"
#include "platform/forms/window.h"

namespace qx {

Control::Control(Window& owner, const ControlDef& def)
    : owner_(owner),
      name_(def.name),
      kind_(def.kind),
      top_(def.top),
      left_(def.left),
      height_(def.height),
      width_(def.width),
      tabIndex_(def.tabIndex),
      tabStop_(def.tabStop),
      shown_(def.shown),
      colours_(Attr(def.background, def.foreground)) {}

void Control::SetVisible(int flag) {
    const bool show = flag != 0;
    if (show == shown_) return;
    shown_ = show;
    if (!show) owner_.ControlHidden(*this);
}

void Control::SetFocus() {
    if (!CanTakeFocus()) throw IllegalFunctionCall();
    owner_.SetFocusedControl(this);
    if (owner_.IsShown()) owner_.Activate();
}

bool Control::HasFocus() const { return owner_.Focused() == this; }

void Control::Beep() const { owner_.Beep(); }
bool Control::InsertMode() const { return owner_.InsertMode(); }

void Control::FireClick() { Click(); }

}  // namespace qx
