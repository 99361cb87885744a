// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rig/rig_follower.h"

#include <utility>

#include "app/rig/rig_news.h"
#include "core/rig_band_mode.h"
#include "platform/text/cp850.h"

namespace qx {

RigFollower::RigFollower(MainForm& form, NoticeLine& notice, const std::string& rigName)
    : Text4(form.Text4),
      List2(form.List2),
      notice_(notice),
      // The settings are UTF-8; the screen's texts code page 850.
      rigName_(Utf8ToCp850(rigName)) {
    notice_.Set(NoticeSlot::radio, NoticeText({.kind = RigNews::Kind::lookingFor}, rigName_));
}

void RigFollower::Bind() {
    pickListKeys_ = List2.KeyPress.Listen([this](std::int16_t& code) {
        if (code == 13) waiting_ = false;
    });
}

void RigFollower::Take(const RigReading& reading) {
    RigNews news = RigNews::Of(reading);
    if (!reading.answering) {
        // Text4 no longer follows: loud until the radio answers again.
        notice_.Set(NoticeSlot::radioProblem, NoticeText(news, rigName_), true);
        return;
    }
    const auto band = BandOfFrequency(reading.hz);
    const auto mode = LogModeOfRigMode(reading.mode);
    if (!band || !mode) {
        news.kind = band ? RigNews::Kind::noLogMode : RigNews::Kind::offTheBands;
        notice_.Set(NoticeSlot::radioProblem, NoticeText(news, rigName_));
        // Back on a band and mode of the list, the radio sets the band/mode again.
        radioBandMode_.reset();
        waiting_ = false;
        return;
    }
    const std::string bandMode = std::string(*band) + " " + std::string(*mode);
    notice_.Clear(NoticeSlot::radioProblem);
    notice_.Set(NoticeSlot::radio, NoticeText(news, rigName_));
    if (radioBandMode_ == bandMode) return;
    // A new band or mode: the radio's word outlasts an older quiet event
    // (a contact logged), so that the line shows what the radio is on again.
    if (radioBandMode_) notice_.ClearIfQuiet(NoticeSlot::event);
    radioBandMode_ = bandMode;
    waiting_ = true;
    FocusMayHaveMoved();
}

void RigFollower::FocusMayHaveMoved() {
    if (!waiting_ || Text4.HasFocus() || List2.HasFocus()) return;
    waiting_ = false;
    if (Text4.Text() != *radioBandMode_) Text4.SetText(*radioBandMode_);
}

}  // namespace qx
