// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printer_device.h"

namespace qx {

const char* PrinterDeviceSetting() { return QUORVEX_PRINTER_DEVICE; }

}  // namespace qx
