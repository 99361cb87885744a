// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An event of a control (a click, a key press, a change of the text) with any
// number of listeners. Each feature that cares adds its own listener and gets
// a `Listening`: while it is kept the listener hears the event, and dropping
// it removes the listener, so no feature's binding replaces another's.
// Listeners hear the event in the order they were added. A listener may add
// or remove listeners while the event runs: one removed before its turn is
// not called, one added then hears the next event.
//
// For a key press (`Listeners<std::int16_t&>`) each listener sees the code
// as the listeners before it left it; once one sets it to 0 (the key
// cancelled) the rest are not called.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qx {

// A listener added to an event; removes it when dropped. Outliving the event
// is harmless.
class [[nodiscard]] Listening {
public:
    Listening() = default;
    Listening(Listening&& other) noexcept { *this = std::move(other); }
    Listening& operator=(Listening&& other) noexcept {
        if (this != &other) {
            Stop();
            remove_ = std::move(other.remove_);
            other.remove_ = nullptr;
        }
        return *this;
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    ~Listening() { Stop(); }

    // Removes the listener now.
    void Stop() {
        if (remove_) std::exchange(remove_, nullptr)();
    }

private:
    template <class...>
    friend class Listeners;
    explicit Listening(std::function<void()> remove) : remove_(std::move(remove)) {}
    std::function<void()> remove_;
};

template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    // Adds a listener for as long as the returned Listening is kept.
    Listening Listen(Listener listener) {
        const long id = Add(std::move(listener));
        std::weak_ptr<State> state = state_;
        return Listening([state, id] {
            if (auto alive = state.lock()) alive->Remove(id);
        });
    }
    // Adds a listener for the event's whole life: for an owner that lives as
    // long as the control (a test, the window's own program).
    void ListenForLife(Listener listener) { Add(std::move(listener)); }

    bool Empty() const { return state_->entries.empty(); }

    // Runs the listeners.
    template <class... Given>
    void operator()(Given&&... args) const {
        if (state_->entries.empty()) return;
        const std::shared_ptr<State> keep = state_;
        const std::vector<Entry> now = keep->entries;
        for (const Entry& entry : now) {
            if (!keep->Has(entry.id)) continue;
            (*entry.listener)(args...);
            if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, std::int16_t&> && ...)) {
                if (((args == 0) && ...)) return;
            }
        }
    }

private:
    struct Entry {
        long id;
        std::shared_ptr<Listener> listener;
    };
    struct State {
        std::vector<Entry> entries;
        long next = 0;
        bool Has(long id) const {
            return std::any_of(entries.begin(), entries.end(),
                               [id](const Entry& e) { return e.id == id; });
        }
        void Remove(long id) {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
    };

    long Add(Listener listener) {
        const long id = state_->next++;
        state_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace qx
