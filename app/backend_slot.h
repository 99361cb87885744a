// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A backend that forwards to one attached later: the main window is created
// and loaded before the terminal is taken over, so that a log that cannot be
// read is reported on a plain terminal and nothing is ever shown. Sources
// watched and the wait limit set before then are handed on when it comes.
#include <set>

#include "platform/forms/backend.h"

namespace qx {

class BackendSlot final : public Backend {
public:
    void Attach(Backend& backend) {
        target_ = &backend;
        for (const int fd : watched_) target_->Watch(fd);
        target_->SetWaitLimit(waitLimit_);
    }
    void Present(const Screen& screen) override {
        if (target_) target_->Present(screen);
    }
    bool EventPending() override { return target_ && target_->EventPending(); }
    Event WaitEvent() override { return target_ ? target_->WaitEvent() : Event::Of(Key::Quit); }
    void Beep() override {
        if (target_) target_->Beep();
    }
    bool QuitRequested() override { return target_ && target_->QuitRequested(); }
    void Watch(int fd) override {
        watched_.insert(fd);
        if (target_) target_->Watch(fd);
    }
    void Unwatch(int fd) override {
        watched_.erase(fd);
        if (target_) target_->Unwatch(fd);
    }
    void SetWaitLimit(int milliseconds) override {
        waitLimit_ = milliseconds;
        if (target_) target_->SetWaitLimit(milliseconds);
    }

private:
    Backend* target_ = nullptr;
    std::set<int> watched_;
    int waitLimit_ = -1;
};

}  // namespace qx
