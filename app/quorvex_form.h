// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The definitions of the program's two windows, as data: the main window
// `Quorvex` and the About window `Qxabout`.
#include <string>

#include "platform/forms/window_def.h"

namespace qx {

// The column-head caption of Label2 (134 characters; two rows at width 69).
std::string ColumnHeadCaption();
// The hint shown with the pick list (78 characters).
std::string PickListHint();

WindowDef QuorvexWindow();
WindowDef QxaboutWindow();

}  // namespace qx
