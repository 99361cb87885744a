// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_on.h"

#include <algorithm>

#include "core/contact.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {

// Asks who is at the key, has the answer written to the operators' log and shows it in the
// window's title. The start option and the boxes of Alt+O both check the calls first and then go
// through Record, which stamps the time, writes, and renews the title only after a good write. The
// title is built from what the log holds as current, not from what was typed. The boxes write
// nothing until the last answer is in and accepted.
constexpr const char* kTitle = "Operator Sign-On:";
constexpr const char* kOperatorPrompt = "OPERATOR'S CALL (- FOR NOBODY):";
constexpr const char* kLoggerPrompt = "LOGGER'S CALL, WHERE ANOTHER TYPES (EMPTY: NONE):";
constexpr const char* kYouthPrompt = "IS THE OPERATOR 18 OR YOUNGER? (Y/N):";
constexpr const char* kCoachPrompt = "GOTA COACH'S CALL (EMPTY: NONE):";

// Answers are tested and stored in this form, so " n0call " counts as N0CALL.
std::string Typed(const std::string& text) {
    return UpperCase850(std::string(TrimLeadingSpaces(TrimTrailingSpaces(text))));
}

}  // namespace

// The caption is read before ShowCurrent first changes it, so later titles start from the
// program's own and names do not pile up. The toolkit, window, log and clock are kept by reference
// and must outlive this object.
OperatorSignOn::OperatorSignOn(Toolkit& kit, MainForm& form, OperatorsLog& log, Clock& clock,
                               std::function<bool()> atGota)
    : kit_(kit),
      window_(form.window),
      log_(log),
      clock_(clock),
      atGota_(std::move(atGota)),
      title_(form.window.Caption()),
      key_(form.window.Keys().Bind(KeyChord::AltLetter('o'), "sign an operator on",
                                   [this] { SignOn_Click(); })) {
    ShowCurrent();
}

std::string OperatorSignOn::TitleWith(const std::string& title, const fd::SignOn& signOn,
                                      std::size_t room) {
    if (signOn.call.empty()) return title;
    std::string who = "operator " + signOn.call;
    if (signOn.youth) who += " (youth)";
    if (!signOn.logger.empty()) who += ", logger " + signOn.logger;
    if (!signOn.coach.empty()) who += ", coach " + signOn.coach;
    // Who is at the key matters more than the program's name.
    const std::string both = title + " - " + who;
    // With room for 30, a title of 20 characters and "operator N0CALL" make 20 + 3 + 15 = 38, so
    // "Operator N0CALL" is returned alone. That short form is not cut, even where it is longer
    // than room.
    return both.size() <= room ? both : "O" + who.substr(1);
}

void OperatorSignOn::ShowCurrent() {
    // The title bar keeps 10 columns for its buttons.
    const std::size_t room = static_cast<std::size_t>(std::max(0, window_.Width() - 10));
    window_.SetCaption(TitleWith(title_, log_.Current(), room));
}

date::local_seconds OperatorSignOn::Now() {
    // Read as the contact's stamp is, so that both files have one clock.
    const std::string time = TimeText(clock_.Time());
    // The result is used without a test, so time, space and date must stay in the form
    // fd::ParseStamp reads.
    return *fd::ParseStamp(time + " " + DateText(clock_.Date()));
}

std::optional<std::string> OperatorSignOn::Record(fd::SignOn signOn) {
    signOn.local = Now();
    const FileStatus written = log_.SignOn(signOn);
    // A failed write leaves the title as it was, and the message names the operator the log still
    // holds.
    if (!written.ok())
        return "cannot write the operators' file: " + written.Describe() +
               "; the operator is still " +
               (log_.CurrentCall().empty() ? std::string("nobody") : log_.CurrentCall());
    ShowCurrent();
    return std::nullopt;
}

std::optional<std::string> OperatorSignOn::SignOnAtStart(const std::string& call) {
    const std::string typed = Typed(call);
    if (!fd::IsOperatorCall(typed))
        return "--operator " + call + " is no call sign (letters and digits, at most 9)";
    return Record({.call = typed});
}

void OperatorSignOn::SignOn_Click() {
    const std::string call = Typed(kit_.InputBox(kOperatorPrompt, kTitle));
    if (call.empty()) return;  // Cancel: nothing changes
    fd::SignOn signOn;
    auto refuse = [&](const std::string& what) {
        (void)kit_.MessageBox(what + " IS NO CALL SIGN. NOTHING WAS CHANGED.", Buttons::OK, kTitle);
    };
    // A lone - skips the other questions and leaves the call empty, which is recorded as nobody
    // signed on.
    if (call != "-") {
        if (!fd::IsOperatorCall(call)) return refuse(call);
        signOn.call = call;
        signOn.logger = Typed(kit_.InputBox(kLoggerPrompt, kTitle));
        // An operator who gives the same call again is typing alone, so no logger is recorded.
        if (signOn.logger == signOn.call) signOn.logger.clear();
        if (!signOn.logger.empty() && !fd::IsOperatorCall(signOn.logger))
            return refuse(signOn.logger);
        // "y" and "Yes" both count as yes; any other answer, an empty one included, counts as no.
        signOn.youth = Typed(kit_.InputBox(kYouthPrompt, kTitle)).starts_with("Y");
        // The first test is for an empty std::function, which would throw when called.
        if (atGota_ && atGota_()) {
            signOn.coach = Typed(kit_.InputBox(kCoachPrompt, kTitle));
            if (!signOn.coach.empty() && !fd::IsOperatorCall(signOn.coach))
                return refuse(signOn.coach);
        }
    }
    if (auto fault = Record(signOn)) (void)kit_.MessageBox(*fault, Buttons::OK, kTitle);
}

}  // namespace qx
