// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signing operators on: `--operator CALL` at start and Alt+O in the main
// window, which asks in boxes like the report's CALLSIGN box for the
// operator's call ("-" for nobody), the logger's call where someone else
// types, whether the operator is 18 or younger, and at the GOTA station the
// coach's call. Each change goes into the operators' file first; the window's
// title then names who is at the key, so no control moves. A contact recorded
// with nobody signed on is recorded all the same.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "log/main_form.h"
#include "log/operators_log.h"
#include "platform/forms/listeners.h"
#include "platform/forms/toolkit.h"
#include "platform/text/clock.h"

namespace qx {

class OperatorSignOn {
public:
    // `atGota` says whether this laptop logs for the GOTA station (asked at
    // each Alt+O: the station file may change).
    OperatorSignOn(Toolkit& kit, MainForm& form, OperatorsLog& log, Clock& clock,
                   std::function<bool()> atGota);

    // Signs `call` on now, as `--operator` does; the message for standard
    // error when the call is none or the file cannot be written.
    std::optional<std::string> SignOnAtStart(const std::string& call);
    // Alt+O.
    void SignOn_Click();
    // The window's title for `signOn`: the program's, then who is at the key;
    // who is at the key alone where both take more than `room` columns.
    static std::string TitleWith(const std::string& title, const fd::SignOn& signOn,
                                 std::size_t room);

private:
    std::optional<std::string> Record(fd::SignOn signOn);
    void ShowCurrent();
    date::local_seconds Now();

    Toolkit& kit_;
    Window& window_;
    OperatorsLog& log_;
    Clock& clock_;
    std::function<bool()> atGota_;
    std::string title_;
    Listening key_;
};

}  // namespace qx
