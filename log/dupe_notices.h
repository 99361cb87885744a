// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The call's notice on the notice line while the club (or the own log alone)
// is checked for dupes: after every change of the call box `Text1` and of the
// band/mode box `Text4` the call is looked up (Text1_Change, Text4_Change), and
// the line's call slot holds the dupe notice while a call is typed; with the
// call box empty the slot is empty and the line shows what else there is.
// The quieter notice begins with the exchange the call sent before:
// "K1ABC sent 2A CT (b), worked 40m SSB (a), 15m CW (b, c)". With the exchange
// filled, Enter from the call box into an empty exchange box `Text2` puts that
// exchange there, selected, so that the first key typed replaces it.
#include <functional>
#include <string>
#include <vector>

#include "log/club/dupe_index.h"
#include "log/club/dupe_notice.h"
#include "log/main_form.h"
#include "log/notice_line.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window.h"

namespace qx {

class DupeNotices {
public:
    // The notice line is `line`, `width` columns wide; a dupe is loud on it.
    DupeNotices(MainForm& form, const DupeIndex& index, NoticeLine& line, std::size_t width);
    // Adds Text1_Change, Text1_KeyPress and Text4_Change to the boxes' listeners.
    void Bind();
    // Whether Enter from the call box fills an empty exchange box; off at first.
    void FillExchange(bool on) { fillExchange_ = on; }
    // While `corrected` gives a line (the own station `own`'s contact being
    // corrected), that contact is left out of the notices: it is no dupe of
    // itself.
    using CorrectedLine = std::function<const std::string*()>;
    // The calls of the check-partial file, listed with the club's.
    void CheckPartial(PartialCalls calls) { file_ = std::move(calls); }
    void LeaveOutWhileCorrected(StationId own, CorrectedLine corrected) {
        own_ = own;
        corrected_ = std::move(corrected);
    }

    void Text1_Change();
    void Text1_KeyPress(std::int16_t code);
    void Text4_Change();

    // The index changed: the notice is looked up again.
    void Refresh();

    // The call's notice now, and of which kind.
    const std::string& Shown() const { return shown_; }
    DupeNotice::Kind Kind() const { return notice_.kind; }

private:
    const DupeIndex& index_;
    NoticeLine& line_;
    std::size_t width_;
    TextBox& Text1;
    TextBox& Text2;
    TextBox& Text4;
    bool fillExchange_ = false;
    StationId own_ = 0;
    CorrectedLine corrected_;
    PartialCalls file_;
    DupeNotice notice_;
    CallHistory history_;
    std::string shown_;
    std::vector<Listening> bound_;
};

}  // namespace qx
