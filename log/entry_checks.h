// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The call and the exchange checked as they are typed: after every change of
// the call box `Text1` and the exchange box `Text2`, what cannot be (a class
// or section no exchange has, a character no call sign has) is named on the
// notice line's entry slot, the text as typed first, then for a section the
// nearest ones ("section ONT? ONE ONN ONS GH"). Once the operator leaves a box
// with Enter, what is still missing counts too (a call without a digit, an
// exchange without its section). Nothing blocks Record: the operator decides.
#include <string>
#include <vector>

#include "log/main_form.h"
#include "log/notice_line.h"
#include "platform/forms/text_box.h"

namespace qx {

// The entry slot's words for the call and exchange typed; empty when nothing
// is wrong. `callLeft`, `exchangeLeft`: the operator has left that box.
std::string EntryCheckText(std::string_view call, bool callLeft, std::string_view exchange,
                           bool exchangeLeft);

class EntryChecks {
public:
    EntryChecks(MainForm& form, NoticeLine& line)
        : line_(line), Text1(form.Text1), Text2(form.Text2) {}
    void Bind();

    void Text1_Change();
    void Text2_Change();
    void Text1_KeyPress(std::int16_t code);
    void Text2_KeyPress(std::int16_t code);

private:
    void Refresh();

    NoticeLine& line_;
    TextBox& Text1;
    TextBox& Text2;
    bool callLeft_ = false;
    bool exchangeLeft_ = false;
    std::vector<Listening> bound_;
};

}  // namespace qx
