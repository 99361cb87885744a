// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A random operator at the keyboard and mouse: given the program as it stands,
// picks the next event the way a Field Day operator's hands are likely to,
// mostly typing call signs and exchanges, Enter, Tab, the arrows, the menu's
// Alt keys and clicks on the cells of the window in front, and answering the
// boxes that pop up. Exit and closing the main window are rare, so that a
// session gets somewhere before it ends. Deterministic for a seed.
#include <cstdint>
#include <random>

#include "platform/forms/event.h"
#include "platform/forms/toolkit.h"

namespace qx::testing {

class RandomOperator {
public:
    explicit RandomOperator(std::uint64_t seed) : rng_(seed) {}

    // The next event for `kit`, whose main window is `main`.
    Event Next(const Toolkit& kit, const Window& main);
    // A key that closes the top modal box without a choice.
    static Event Dismiss() { return Event::Of(Key::Escape); }

    // A whole number in [lo, hi].
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    Event InWindow(const Toolkit& kit, const Window& main);
    Event InModalBox(const ModalBox& box);
    Event TypedCharacter();
    Event ClickOn(const Window& window);
    // Ending the program is the operator's choice only now and then.
    bool EndsTheProgram(const Event& e, const Toolkit& kit, const Window& main) const;

    std::mt19937_64 rng_;
};

}  // namespace qx::testing
