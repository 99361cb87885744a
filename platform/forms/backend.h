// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The narrow display port between the toolkit and whatever shows the screen:
// the ncurses terminal backend in the program, the headless backend in tests.
#include "platform/forms/event.h"
#include "platform/forms/screen.h"

namespace qx {

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen (cells and cursor) as it is now.
    virtual void Present(const Screen& screen) = 0;
    // True when an event can be read without waiting; the toolkit draws only
    // when none is pending.
    virtual bool EventPending() = 0;
    // Waits for the next event. A terminal backend never returns Key::Idle; it
    // returns Key::Quit once after a terminating signal or a lost terminal.
    virtual Event WaitEvent() = 0;
    // The short warning beep.
    virtual void Beep() = 0;
    // True once a terminating signal or a typed Ctrl-C asks the program to end,
    // before the Quit event has been read: a long procedure (the report) checks
    // it between its steps, and a printer wait while it waits, instead of
    // running on to its end.
    virtual bool QuitRequested() { return false; }

    // Outside event sources (a socket, an inotify descriptor, a pipe or
    // eventfd a thread writes): the wait for the next event watches `fd` too
    // and returns Key::Readable with `row` = fd while it can be read, after
    // any keys that came at the same time. EventPending() counts keys and
    // signals only, so a busy source never keeps the screen from being drawn.
    virtual void Watch(int /*fd*/) {}
    virtual void Unwatch(int /*fd*/) {}
    // The longest the waits from now on may take (-1: no limit) before
    // WaitEvent returns Key::Tick; counted from this call.
    virtual void SetWaitLimit(int /*milliseconds*/) {}
};

}  // namespace qx
