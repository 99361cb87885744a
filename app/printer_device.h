#pragma once
// The printer's device path, fixed when the program is built (the build
// option QUORVEX_PRINTER_DEVICE, by default the first parallel port).
namespace qx {

const char* PrinterDevicePath();

}  // namespace qx
