// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/printer_recovery.h"

#include <new>
#include <stdexcept>

#include "platform/forms/runtime_error.h"
#include "platform/printer/printer.h"

namespace qx {

std::string AlertMessage(int code, const std::string& previous) {
    switch (code) {
        case kPrinterDeviceFault: return "PRINTER OFFLINE";
        case kPrinterOutOfPaper: return "PRINTER OUT OF PAPER";
        case kPrinterTimeout: return "DEVICE TIMEOUT";
        default: return previous;
    }
}

std::optional<int> TrappedCode(const std::exception& failure) {
    if (const auto* printer = dynamic_cast<const PrinterError*>(&failure)) return printer->Code();
    if (const auto* runtime = dynamic_cast<const RuntimeError*>(&failure)) return runtime->Code();
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return kOutOfMemory;
    if (dynamic_cast<const std::logic_error*>(&failure)) return std::nullopt;
    if (dynamic_cast<const ReportAbandoned*>(&failure)) return std::nullopt;
    return kInternalError;
}

void PrinterRecovery::SwitchOn() {
    on_ = true;
    message_.clear();
}

void PrinterRecovery::SwitchOff() {
    on_ = false;
    message_.clear();
}

bool PrinterRecovery::AlertAnswersYes(int code) {
    message_ = AlertMessage(code, message_);
    return kit_.MessageBox(message_, Buttons::YesNo, kPrinterAlertTitle) == Answer::Yes;
}

}  // namespace qx
