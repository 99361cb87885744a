#include "app/printer_device.h"

namespace qx {

const char* PrinterDevicePath() { return QUORVEX_PRINTER_DEVICE; }

}  // namespace qx
