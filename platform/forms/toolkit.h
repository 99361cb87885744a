// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms toolkit: the windows, the focus, the menu bar, the modal boxes
// and the event loop, over a Backend. One thread; each event runs to
// completion; the screen is drawn only when no event is pending, so a
// procedure that moves a list's selection 100,000 times draws once.
//
// Every event, in the main loop and in a modal box's nested loop alike, goes
// through Dispatch. Quit ends the program (an open modal box ends as closed
// without a choice); Insert switches insert and overtype (unless the menu bar
// has the keyboard); a modal box, while open, takes every other event.
// Otherwise a key goes, in this order:
// Alt+letter to the active window's buttons, then its key table (where its
// menu items' access keys are); a function key to the key table (F10 the menu
// bar, Alt+F4 closing the window, and the features' own rows); Tab and Shift+Tab move the focus; a
// key that types a character (Enter 13 and Backspace 8 included) goes to the focused control's key
// press procedure, which may change the code, and then to the control that received it as ordinary
// input, even when the procedure moved the focus; Esc, PgUp and PgDn go to the key table's rows
// for them unless the focused control moves with them (a list); other cursor and editing keys,
// and those the table has no row for, go to the focused control only.
//
// Outside event sources and timers run on the same loop, between events (in a
// modal box's loop too): a descriptor the backend watches calls its procedure
// when it can be read, a timer calls its procedure every so many
// milliseconds, and the screen is drawn afterwards as after a key. Nothing
// polls: the backend's wait watches the descriptors and ends at the next timer.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/forms/backend.h"
#include "platform/forms/modal_box.h"
#include "platform/forms/window.h"

namespace qx {

class Toolkit {
public:
    // `programName` titles the modal boxes the program gives no title.
    Toolkit(Backend& backend, std::string programName);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // Creates a window and its controls from the definition, hidden. The
    // toolkit owns it until the program ends.
    Window& Create(const WindowDef& def);
    // The window whose closing ends the program.
    void SetMainWindow(Window& window) { main_ = &window; }

    // Where file list boxes created from now on look: the file operations
    // (which must outlive the toolkit) and the directory. At first the real
    // file system and the current directory.
    void SetFileSystem(FileOps& ops, std::string directory) {
        files_ = &ops;
        directory_ = std::move(directory);
    }
    FileOps& Files() const { return *files_; }
    const std::string& Directory() const { return directory_; }

    // Shows a window without making it modal and makes it the active window;
    // the focus goes to its focused control, or the first in tab order.
    void Show(Window& window);
    void Hide(Window& window);
    void Activate(Window& window);
    Window* ActiveWindow() const;
    // Closing a window through its control box (or Alt+F4): the main window
    // ends the program, any other is hidden.
    void Close(Window& window);

    // Runs events until the program ends (or, headless, the script runs dry).
    void Run();
    void EndProgram() { ended_ = true; }
    bool Ended() const { return ended_; }
    // The program is ending or a signal asked it to end.
    bool QuitRequested() const { return ended_ || backend_.QuitRequested(); }

    // Modal boxes; each runs a nested event loop and returns the answer. Once
    // the program is ending they answer at once as if closed without a choice.
    Answer MessageBox(const std::string& text, Buttons buttons, const std::string& title);
    std::string InputBox(const std::string& prompt, const std::string& title = "");
    bool ModalOpen() const { return !modal_.empty(); }
    const ModalBox* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }

    // Calls `onReadable` whenever `fd` can be read. It must take what is there
    // (a descriptor at its end or in error stays readable: remove its source
    // then). One procedure per descriptor; the descriptor stays open until
    // its source is removed.
    void AddSource(int fd, std::function<void()> onReadable);
    void RemoveSource(int fd);
    // Calls `onTick` every `period` (at least 1 ms) from now on; a timer runs
    // late rather than early and never twice to catch up. Returns its id.
    int AddTimer(std::chrono::milliseconds period, std::function<void()> onTick);
    void RemoveTimer(int id);
    // The monotonic clock the timers read; at first the steady clock.
    void SetMonotonicClock(std::function<std::chrono::milliseconds()> now) {
        now_ = std::move(now);
    }

    // Calls `afterEvent` after every event the main loop or a modal box's
    // loop has handled, before the next one (a procedure that must see where
    // the focus went, between two keys typed at once).
    void SetAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }

    // Handles one event (the loop's body; tests may call it directly).
    void Dispatch(const Event& e);
    // Draws every shown window, the menu highlight and the modal boxes.
    const Screen& Render();
    void Beep() { backend_.Beep(); }
    bool InsertMode() const { return insertMode_; }
    bool MenuActive() const { return menuIndex_ >= 0; }

private:
    void Present();
    // Runs the timers that are due and tells the backend how long it may wait.
    void RunDueTimers();
    // Draws when no event is pending, then waits for the next one.
    Event NextEvent();
    void RunModal(ModalBox& box);
    void DispatchToWindow(Window& window, const Event& e);
    void DeliverCode(Window& window, std::int16_t code, std::uint8_t ch);
    void HandleMenuKey(Window& window, const Event& e);
    void HandleClick(const Event& e);
    Window* WindowAt(int row, int col) const;

    Backend& backend_;
    std::string programName_;
    FileOps* files_ = &DefaultFileOps();
    std::string directory_ = ".";
    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<Window*> zorder_;  // shown windows, bottom first; the last is active
    std::vector<ModalBox*> modal_;
    Window* main_ = nullptr;
    Screen screen_;
    bool ended_ = false;
    bool insertMode_ = true;
    int menuIndex_ = -1;  // the highlighted menu item while the menu bar has the keyboard

    struct Timer {
        std::chrono::milliseconds period;
        std::chrono::milliseconds due;
        std::function<void()> onTick;
    };
    std::map<int, std::function<void()>> sources_;
    std::map<int, Timer> timers_;
    int nextTimer_ = 1;
    std::function<std::chrono::milliseconds()> now_;
    std::function<void()> afterEvent_;
};

// A headless script ran dry inside a modal box: the test forgot an answer.
class ScriptRanDry : public std::logic_error {
public:
    ScriptRanDry() : std::logic_error("the event script ran dry inside a modal box") {}
};

}  // namespace qx
