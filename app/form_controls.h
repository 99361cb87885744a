#pragma once
// Rows of the window definitions: one builder per kind of control, with the
// settings every control of that kind shares in this program's windows.
#include <string>

#include "platform/forms/window_def.h"

namespace qx {

ControlDef Box(int index, const char* name, int top, int left, int height, int width, int tab,
               bool shown, const char* text, int border, int bg, int fg, bool tabStop,
               const char* refused = "");
// Labels are left-aligned, without a border, background 3 and foreground 0.
ControlDef Label(int index, const char* name, int top, int left, int height, int width, int tab,
                 bool shown, std::string caption);
// Buttons are tab stops on background 1.
ControlDef Button(int index, const char* name, int top, int left, int height, int width, int tab,
                  const char* caption);
ControlDef List(int index, const char* name, int top, int left, int height, int width, int tab,
                bool shown, bool sorted);
ControlDef Menu(int index, const char* name, const char* caption);

}  // namespace qx
