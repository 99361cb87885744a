// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice line of log-entry mode: the control `Notice`, the whole row under
// the Record button inside the window's border (kNoticeWidth columns), over
// none of the controls of log-entry mode; while the pick list is open the line
// ends before it. Empty, it is not shown and the screen is as without it. A
// loud notice (a dupe) is bright white on red, a quieter one in the window's
// colours. Search mode hides it; back in log-entry mode it shows again. Text
// is code page 850. Each feature composes its notices to fit the width, cutting
// its longest variable parts on purpose (platform/text/fit_text.h); a text
// that still does not fit is cut in its middle, with the cut mark.
//
// Several features speak on the one line, each in a slot of its own; the line
// shows the first slot that holds a text, in the order below, so that nothing
// the radio or WSJT-X says hides the DUPE notice of the call being typed, and
// what a higher slot hid shows again once that slot is emptied; a call notice
// that is not loud (the band/modes a call was worked on) gives way to what the
// entry check finds wrong with the call or exchange typed. A loud event
// (a contact that could not be written) stands above the radio's and WSJT-X's
// standing conditions.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms/notice.h"

namespace qx {

// The notice line's columns: the window's client row from column 1 to its
// right border. The window definition gives the control this width.
inline constexpr std::size_t kNoticeWidth = 72;

// Highest first.
enum class NoticeSlot : std::size_t {
    call,          // the typed call's notice: DUPE, or the band/modes it was worked on
    entry,         // what cannot be in the call or exchange typed; above a quiet call notice
    clock,         // standing: the club's clocks or time zone differ
    onAirCount,    // standing: more of the club's stations on the air than the class allows
    bandShared,    // standing: another station of the club on the same band/mode
    radioProblem,  // standing: the radio does not answer, or is on no band/mode of the list
    wsjtxProblem,  // standing: WSJT-X cannot be heard
    keyerProblem,  // standing: the keyer (cwdaemon, the radio) cannot be reached
    keyer,         // what the keyer is sending, and the speed
    event,         // the newest event (a contact from WSJT-X, the log read again), until the next
    radio,         // the radio's frequency and mode
};

class NoticeLine {
public:
    // The line gives way to the pick list `List2` while it is open.
    NoticeLine(qx::Notice& notice, const Control& List2) : Notice(notice) {
        Notice.GiveWayTo(List2);
    }

    // The empty text empties the slot.
    void Set(NoticeSlot slot, std::string_view text, bool loud = false);
    void Clear(NoticeSlot slot) { Set(slot, "", false); }
    // Empties the slot unless what it holds is loud (a word the operator must act on).
    void ClearIfQuiet(NoticeSlot slot);
    // What the line holds to show (in log-entry mode), before any cut.
    const std::string& Text() const { return Shown().text; }
    bool Loud() const { return Shown().loud; }
    // Called by the mode procedures: shown in log-entry mode only.
    void ShowInLogEntryMode(bool logEntryMode);

private:
    struct Said {
        std::string text;
        bool loud = false;
    };
    static constexpr std::size_t kSlots = static_cast<std::size_t>(NoticeSlot::radio) + 1;

    const Said& Shown() const;
    void Refresh();

    qx::Notice& Notice;
    std::array<Said, kSlots> slots_;
    bool logEntryMode_ = true;
};

}  // namespace qx
