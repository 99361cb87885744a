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

    bool Empty() const {
        return std::none_of(state_->entries.begin(), state_->entries.end(),
                            [](const Entry& e) { return e.listener != nullptr; });
    }

    // Runs the listeners.
    template <class... Given>
    void operator()(Given&&... args) const {
        if (state_->entries.empty()) return;
        const std::shared_ptr<State> keep = state_;
        const Firing firing(*keep);
        // Listeners added meanwhile hear the next event, not this one.
        const std::size_t standing = keep->entries.size();
        for (std::size_t i = 0; i < standing; ++i) {
            // Held here: a listener that removes itself runs to its end.
            const std::shared_ptr<Listener> listener = keep->entries[i].listener;
            if (!listener) continue;
            (*listener)(args...);
            if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, std::int16_t&> && ...)) {
                if (((args == 0) && ...)) return;
            }
        }
    }

private:
    struct Entry {
        long id;
        std::shared_ptr<Listener> listener;  // null: removed while the event ran
    };
    struct State {
        std::vector<Entry> entries;
        long next = 0;
        int firing = 0;
        void Remove(long id) {
            for (Entry& e : entries)
                if (e.id == id) e.listener.reset();
            if (firing == 0) std::erase_if(entries, [](const Entry& e) { return !e.listener; });
        }
    };
    // While an event runs, removed listeners leave their places empty, so
    // that the places of the others stay put.
    struct Firing {
        explicit Firing(State& s) : state(s) { ++state.firing; }
        ~Firing() {
            if (--state.firing == 0)
                std::erase_if(state.entries, [](const Entry& e) { return !e.listener; });
        }
        Firing(const Firing&) = delete;
        Firing& operator=(const Firing&) = delete;
        State& state;
    };

    long Add(Listener listener) {
        const long id = state_->next++;
        state_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace qx
