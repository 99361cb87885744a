// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer device a build's printer setting names: "cups:" the default
// CUPS destination, "cups:QUEUE" the destination QUEUE, anything else the
// path of a character device (or of a file standing in for it).
#include <memory>
#include <string_view>

#include "platform/printer/printer.h"

namespace qx {

inline constexpr std::string_view kCupsPrefix = "cups:";

std::unique_ptr<PrinterDevice> MakePrinterDevice(std::string_view setting);

}  // namespace qx
