// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band/mode box Text4 following the radio. A reading of the radio that
// names another band or mode than the one before puts the new band/mode into
// Text4, except while the focus is in Text4 or the pick list List2: then it
// waits until the focus has left both, unless the operator took a band/mode
// from the pick list meanwhile. A choice by hand stands until the radio's
// band or mode changes again; a radio lost and found again on the same
// band/mode changes nothing. A frequency on no band of the band/mode table or
// a mode the log does not map leaves Text4 as it is.
//
// The notice line speaks for the radio, in the words of rig_news.h: its
// frequency and mode, under everything else on the line; why Text4 does not
// follow it (a frequency or mode off the list, quiet; no answer, loud) as a
// standing condition while it holds.
#include <optional>
#include <string>
#include <string_view>

#include "app/rig/rig_poller.h"
#include "log/main_form.h"
#include "log/notice_line.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

class RigFollower {
public:
    // `rigName` as RigName gives it.
    RigFollower(MainForm& form, NoticeLine& notice, const std::string& rigName);

    // Listens to the pick list's keys after the procedures of contact entry:
    // a band/mode taken there with Enter is a choice by hand.
    void Bind();
    // A new reading of the radio.
    void Take(const RigReading& reading);
    // After every event: a waiting band/mode goes into Text4 once the focus
    // has left Text4 and the pick list.
    void FocusMayHaveMoved();

private:
    TextBox& Text4;
    ListBox& List2;
    NoticeLine& notice_;
    std::string rigName_;
    std::optional<std::string> radioBandMode_;  // the last band/mode the radio was on
    bool waiting_ = false;                      // radioBandMode_ is not yet in Text4
    Listening pickListKeys_;
};

}  // namespace qx
