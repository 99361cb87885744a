// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the radio tells the operator, as conditions rather than text: the
// radio module hands up why the radio does not answer (RigProblem), the
// follower what it heard and why Text4 does not follow it, and the notice
// line's words for each are here, in one place. A new condition is a new
// Kind and its words in NoticeText.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/rig/rig_poller.h"

namespace qx {

struct RigNews {
    enum class Kind {
        lookingFor,    // no reading yet
        notAnswering,  // `problem` why (`hamlibError` its number for RigProblem::hamlibError)
        heard,         // on `hz` in Hamlib's `mode`, a band/mode of the list
        offTheBands,   // `hz` on no band of the list
        noLogMode,     // `hz` on a band of the list, `mode` on no mode of the log
    };
    Kind kind = Kind::lookingFor;
    RigProblem problem = RigProblem::none;
    int hamlibError = 0;
    std::int64_t hz = 0;
    std::string mode{};
    bool operator==(const RigNews&) const = default;

    // The news of a reading: notAnswering or heard, as the radio said it.
    static RigNews Of(const RigReading& reading);
};

// The news on the notice line, within its width; `rigName` (code page 850,
// as RigName gives it) where it names the radio, cut in its middle where it
// is long, so that its head and the port's end stay.
std::string NoticeText(const RigNews& news, std::string_view rigName);

}  // namespace qx
