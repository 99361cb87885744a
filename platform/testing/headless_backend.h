// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless backend for tests: a script of events in, the last presented
// screen, the beeps and the number of redraws out. When the script runs dry
// it asks the fallback, if any, and otherwise reports Key::Idle, which ends
// Toolkit::Run (and is an error inside a modal box). Outside sources are
// fired by the script (Fire); the descriptors watched and the wait limit are
// kept for the test to read.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "platform/forms/backend.h"

namespace qx {

class HeadlessBackend final : public Backend {
public:
    void Present(const Screen& screen) override {
        screen_ = screen;
        ++presents_;
    }
    bool EventPending() override { return !script_.empty(); }
    Event WaitEvent() override;
    void Beep() override { ++beeps_; }
    bool QuitRequested() override { return quitRequested_; }
    void Watch(int fd) override { watched_.insert(fd); }
    void Unwatch(int fd) override { watched_.erase(fd); }
    void SetWaitLimit(int milliseconds) override { waitLimit_ = milliseconds; }

    // Scripting.
    HeadlessBackend& Push(const Event& e);
    HeadlessBackend& Type(std::string_view cp850);  // each byte a Char (Enter for '\r')
    HeadlessBackend& Press(Key key) { return Push(Event::Of(key)); }
    HeadlessBackend& Alt(char letter) { return Push(Event::AltKey(letter)); }
    HeadlessBackend& Click(int row, int col) { return Push(Event::ClickAt(row, col)); }
    // As the terminal backend reports a watched descriptor that can be read.
    HeadlessBackend& Fire(int fd) { return Push(Event::ReadableOn(fd)); }
    // As the terminal backend reports the wait limit passed.
    HeadlessBackend& Tick() { return Push(Event::Of(Key::Tick)); }
    // As a terminating signal does, without an event in the script.
    void RequestQuit() { quitRequested_ = true; }
    void SetFallback(std::function<std::optional<Event>()> fallback) {
        fallback_ = std::move(fallback);
    }

    const Screen& LastScreen() const { return screen_; }
    int Beeps() const { return beeps_; }
    int Presents() const { return presents_; }
    const std::set<int>& Watched() const { return watched_; }
    int WaitLimit() const { return waitLimit_; }

private:
    std::deque<Event> script_;
    std::function<std::optional<Event>()> fallback_;
    Screen screen_;
    int beeps_ = 0;
    int presents_ = 0;
    bool quitRequested_ = false;
    std::set<int> watched_;
    int waitLimit_ = -1;
};

}  // namespace qx
