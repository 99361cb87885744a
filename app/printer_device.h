// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer fixed when the program is built (the build option
// QUORVEX_PRINTER_DEVICE): a device path, by default the first parallel port,
// or "cups:" / "cups:QUEUE" for a CUPS destination (printer_choice.h).
namespace qx {

const char* PrinterDeviceSetting();

}  // namespace qx
