#include "app/form_controls.h"

namespace qx {

ControlDef Box(int index, const char* name, int top, int left, int height, int width, int tab,
               bool shown, const char* text, int border, int bg, int fg, bool tabStop,
               const char* refused) {
    return ControlDef{index,  name,  ControlKind::TextBox,
                      top,    left,  height,
                      width,  tab,   shown,
                      text,   bg,    fg,
                      border, false, tabStop,
                      refused};
}

ControlDef Label(int index, const char* name, int top, int left, int height, int width, int tab,
                 bool shown, std::string caption) {
    return ControlDef{index, name,  ControlKind::Label, top, left, height, width,
                      tab,   shown, std::move(caption), 3,   0,    0,      false,
                      false};
}

ControlDef Button(int index, const char* name, int top, int left, int height, int width, int tab,
                  const char* caption) {
    return ControlDef{index,   name,  ControlKind::CommandButton,
                      top,     left,  height,
                      width,   tab,   true,
                      caption, 1,     15,
                      0,       false, true};
}

ControlDef List(int index, const char* name, int top, int left, int height, int width, int tab,
                bool shown, bool sorted) {
    return ControlDef{
        index,  name, ControlKind::ListBox, top, left, height, width, tab, shown, "", 3, 0, 0,
        sorted, true};
}

ControlDef Menu(int index, const char* name, const char* caption) {
    ControlDef d;
    d.index = index;
    d.name = name;
    d.kind = ControlKind::MenuItem;
    d.caption = caption;
    d.tabStop = false;
    return d;
}

}  // namespace qx
