// SPDX-License-Identifier: GPL-3.0-or-later
// The build's printer setting: cups: and cups:QUEUE name CUPS destinations,
// anything else a device path, kept as it is.
#include "app/printer_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/printer/cups_printer.h"
#include "platform/printer/device_printer.h"

namespace qx {
namespace {

TEST(PrinterChoice, CupsPrefixNamesADestinationAndAnythingElseIsADevicePath) {
    struct Case {
        const char* setting;
        const char* cupsDestination;  // nullptr: a device printer
        const char* devicePath;
    };
    const Case cases[] = {
        {.setting = "cups:", .cupsDestination = "", .devicePath = nullptr},
        {.setting = "cups:field-day", .cupsDestination = "field-day", .devicePath = nullptr},
        {.setting = "/dev/lp0", .cupsDestination = nullptr, .devicePath = "/dev/lp0"},
        {.setting = "/tmp/cups:report.txt",
         .cupsDestination = nullptr,
         .devicePath = "/tmp/cups:report.txt"},
        {.setting = "CUPS:x", .cupsDestination = nullptr, .devicePath = "CUPS:x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const auto device = MakePrinterDevice(c.setting);
        const auto* cups = dynamic_cast<const CupsPrinter*>(device.get());
        const auto* path = dynamic_cast<const DevicePrinter*>(device.get());
        if (c.cupsDestination) {
            ASSERT_NE(cups, nullptr);
            EXPECT_EQ(cups->Destination(), c.cupsDestination);
        } else {
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->Path(), c.devicePath);
        }
        EXPECT_FALSE(device->IsOpen());
    }
}

}  // namespace
}  // namespace qx
