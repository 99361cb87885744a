// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/headless_backend.h"

namespace qx {

Event HeadlessBackend::WaitEvent() {
    if (script_.empty()) {
        if (fallback_)
            if (auto e = fallback_()) return *e;
        return Event::Of(Key::Idle);
    }
    Event e = script_.front();
    script_.pop_front();
    return e;
}

HeadlessBackend& HeadlessBackend::Push(const Event& e) {
    script_.push_back(e);
    return *this;
}

HeadlessBackend& HeadlessBackend::Type(std::string_view cp850) {
    for (char c : cp850) {
        if (c == '\r')
            Push(Event::Of(Key::Enter));
        else if (c == '\b')
            Push(Event::Of(Key::Backspace));
        else
            Push(Event::Char(static_cast<std::uint8_t>(c)));
    }
    return *this;
}

}  // namespace qx
