// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery from printer failures during one report run. Every printed step of
// the report runs through Step: while recovery is switched on, a failure stops
// the step, the "Printer Alert:" box asks Yes or No, Yes runs the whole step
// again (as often as it takes) and No abandons the report, which Step tells
// its caller by throwing ReportAbandoned. While recovery is off a step simply
// runs and its failures go to the caller. A terminating signal or a lost
// terminal abandons the report before the next step, or while a step waits
// for the printer (PrinterWaitAbandoned), and ends the program.
//
// Trapped: PrinterError and RuntimeError with their codes, std::bad_alloc as
// code 7 (out of memory), any other std::exception as code 51 (internal
// error). Never trapped: std::logic_error, which is a programming error, and
// ReportAbandoned itself, so that steps may nest.
#include <exception>
#include <optional>
#include <string>

#include "platform/forms/toolkit.h"
#include "platform/printer/printer.h"

namespace qx {

inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternalError = 51;

inline constexpr const char* kPrinterAlertTitle = "Printer Alert:";

// The operator answered No to a printer alert: the report stops at once.
class ReportAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "the report was abandoned"; }
};

// The alert message for an error code: 25, 27 and 24 have their own; any
// other code keeps the previous message.
std::string AlertMessage(int code, const std::string& previous);

// The code a trapped failure reaches the alert with, or nothing when the
// failure is not trapped.
std::optional<int> TrappedCode(const std::exception& failure);

class PrinterRecovery {
public:
    // The alert box is shown through `kit`.
    explicit PrinterRecovery(Toolkit& kit) : kit_(kit) {}
    PrinterRecovery(const PrinterRecovery&) = delete;
    PrinterRecovery& operator=(const PrinterRecovery&) = delete;

    // Recovery is on, with an empty alert message, while a Scope lives; when
    // it ends the run's message is discarded.
    class Scope {
    public:
        explicit Scope(PrinterRecovery& recovery) : recovery_(recovery) { recovery_.SwitchOn(); }
        ~Scope() { recovery_.SwitchOff(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PrinterRecovery& recovery_;
    };

    bool On() const { return on_; }
    // The message of the latest alert of this run; empty before the first.
    const std::string& Message() const { return message_; }

    // Runs `unit` (callable with no arguments) as one repeatable step.
    template <class Unit>
    void Step(Unit&& unit);

private:
    void SwitchOn();
    void SwitchOff();
    // Shows the alert for `code`; true when the operator answered Yes.
    bool AlertAnswersYes(int code);

    Toolkit& kit_;
    bool on_ = false;
    std::string message_;
};

template <class Unit>
void PrinterRecovery::Step(Unit&& unit) {
    if (!on_) {
        unit();
        return;
    }
    // A terminating signal abandons the report between two steps and ends
    // the program, as closing the main window does.
    if (kit_.QuitRequested()) {
        kit_.EndProgram();
        throw ReportAbandoned();
    }
    for (;;) {
        int code = 0;
        try {
            unit();
            return;
        } catch (const PrinterWaitAbandoned&) {
            kit_.EndProgram();
            throw ReportAbandoned();
        } catch (const std::exception& failure) {
            const std::optional<int> trapped = TrappedCode(failure);
            if (!trapped) throw;
            code = *trapped;
        }
        // The box is shown after the handler: the failure is gone by then.
        if (!AlertAnswersYes(code)) throw ReportAbandoned();
    }
}

}  // namespace qx
