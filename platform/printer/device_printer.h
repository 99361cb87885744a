// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer reached as a character device: the parallel port's lp device, or
// any file standing in for it (a regular file takes the bytes at its end, so
// runs add up; a FIFO feeds a reader). Nothing here blocks for long: the device
// is opened and written without blocking, and a Write that the device takes
// no byte of for the time-out fails with 24. A device that has gone away or
// whose reader has quit fails with its code, provided the process ignores
// SIGPIPE (the program's main does; so do the tests that print to a FIFO).
// While it waits, the give-up check is asked after every signal and every
// 100 ms.
//
// Codes: no device or it cannot be opened 68; out of paper (ENOSPC) 27; off
// line or printer fault (EIO) 25; not ready within the time-out 24; any other
// error 57. Reason() names the path and the system's account.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/printer/printer.h"

namespace qx {

class DevicePrinter final : public PrinterDevice {
public:
    // Opens nothing yet.
    explicit DevicePrinter(std::string path, std::chrono::milliseconds timeout = kPrinterWaitLimit);
    ~DevicePrinter() override;
    DevicePrinter(const DevicePrinter&) = delete;
    DevicePrinter& operator=(const DevicePrinter&) = delete;

    // Opens the path for writing; never creates it.
    void Open() override;
    bool IsOpen() const override { return fd_ >= 0; }
    // The time-out counts from the start and again from every byte taken.
    void Write(std::string_view bytes) override;

    const std::string& Path() const { return path_; }

private:
    void WaitUntilWritable(std::chrono::steady_clock::time_point deadline, bool& claimedReady,
                           std::size_t written) const;
    PrinterError WriteError(int error, std::size_t written) const;

    std::string path_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
};

}  // namespace qx
