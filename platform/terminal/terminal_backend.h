// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's display on a real text terminal (the one on standard input
// and output, in a UTF-8 locale). The screen's code page 850 bytes are shown
// as their Unicode characters in the 16 PC colours (8 colours plus bold where
// the terminal has no more); keyboard and mouse bytes are read straight from
// the terminal and decoded by KeyDecoder. ncursesw is used for output only:
// it reads the terminal's description and sets the terminal up, and each frame
// goes out as one write of what changed (FrameEncoder); on a terminal that
// cannot address the cursor and clear, ncurses draws the frames itself.
//
// Size: rows 0-24 are shown on a terminal of 25 rows or more, rows 0-23 on one
// of 24; a terminal smaller than 80x24 shows a one-line notice instead, and
// the screen comes back when it is made large enough. The notice names the
// program as its caller calls it. While only the notice shows, keys and
// clicks are dropped (a key with a beep); Ctrl-C and the signals below still
// give Key::Quit; QuitRequested() sees a Ctrl-C typed while no events are
// taken (a stalled printer) too. A size change is reported as Key::Resize. A terminal type
// that cannot place the cursor ("dumb") is refused with TerminalUnavailable.
//
// Outside sources (Watch) are watched by the same poll() as the terminal and
// the signals' wake-up pipe; one that can be read is reported after the keys
// that came with it. The wait limit ends a wait with Key::Tick.
//
// Signals, owned while the backend exists (so only one may exist at a time):
// SIGINT, SIGTERM, SIGHUP and SIGQUIT give Key::Quit once per signal; a
// terminal that has gone away gives Key::Quit too; a crash signal (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE) hands the terminal back as it was found and then
// takes its default action. SIGTSTP (kill -TSTP; Ctrl-Z is a key in raw
// mode) hands the terminal back and stops the process at the next wait for an
// event; once continued, the terminal is taken again and the next event is
// Key::Resize, after which the screen has been drawn whole. SIGPIPE is the
// process's business (main ignores it).
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/forms/backend.h"

namespace qx {

// Standard input and output are not a usable terminal.
class TerminalUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TerminalBackend final : public Backend {
public:
    // Takes over the terminal. Throws TerminalUnavailable when standard input
    // or output is not a terminal, the terminal type is unknown, or another
    // TerminalBackend exists.
    explicit TerminalBackend(std::string programName);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void Present(const Screen& screen) override;
    bool EventPending() override;
    Event WaitEvent() override;
    void Beep() override;
    bool QuitRequested() override;
    void Watch(int fd) override;
    void Unwatch(int fd) override;
    void SetWaitLimit(int milliseconds) override;

    // Hands the terminal back as it was found: ncurses ended, mouse reports
    // off, cursor shown, tty settings and signal actions restored. Idempotent;
    // the destructor calls it. Nothing may be shown or read afterwards.
    void Restore();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qx
