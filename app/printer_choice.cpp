// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printer_choice.h"

#include <string>

#include "platform/printer/cups_printer.h"
#include "platform/printer/device_printer.h"

namespace qx {

std::unique_ptr<PrinterDevice> MakePrinterDevice(std::string_view setting) {
    if (setting.substr(0, kCupsPrefix.size()) == kCupsPrefix)
        return std::make_unique<CupsPrinter>(std::string(setting.substr(kCupsPrefix.size())),
                                             kPrinterWaitLimit);
    return std::make_unique<DevicePrinter>(std::string(setting), kPrinterWaitLimit);
}

}  // namespace qx
