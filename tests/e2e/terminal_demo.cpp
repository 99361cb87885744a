// SPDX-License-Identifier: GPL-3.0-or-later
// A small program over the terminal backend alone, for terminal_backend_test.sh:
// it shows fixed code page 850 text, the last event and the terminal size.
// Alt+E ends it with 0, Key::Quit with 3, "!" aborts (to see the terminal
// handed back after a crash).
#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_backend.h"
#include "platform/text/cp850.h"

namespace {

qx::Screen Build(const std::string& last, int rows, int cols) {
    qx::Screen s;
    s.Clear(qx::Attr(0, 7));
    s.PutText(0, 0, "Terminal backend demo", qx::Attr(1, 15));
    s.Frame(1, 0, 3, 10, qx::Attr(0, 7));
    s.PutText(2, 1, qx::Utf8ToCp850("Grüße ñ"), qx::Attr(0, 14));
    s.PutText(5, 0, "last: " + last, qx::Attr(0, 7));
    s.PutText(6, 0, "size: " + std::to_string(rows) + "x" + std::to_string(cols), qx::Attr(0, 7));
    s.PutText(7, 0, "bright on bright", qx::Attr(12, 15));
    s.PutText(24, 0, "bottom row", qx::Attr(0, 7));
    s.SetCursor(6, 20);
    return s;
}

}  // namespace

int main() {
    qx::TerminalBackend terminal("Quorvex");
    std::string last = "none";
    int rows = 0, cols = 0;
    for (;;) {
        if (!terminal.EventPending()) terminal.Present(Build(last, rows, cols));
        const qx::Event e = terminal.WaitEvent();
        last = qx::Describe(e);
        if (e.key == qx::Key::Resize) rows = e.row, cols = e.col;
        if (e == qx::Event::AltKey('e')) return 0;
        if (e.key == qx::Key::Quit) return 3;
        if (e == qx::Event::Char('!')) std::abort();
        if (e == qx::Event::Char('b')) terminal.Beep();
    }
}
