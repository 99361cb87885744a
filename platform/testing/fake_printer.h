// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer device for tests: keeps every byte it is sent and fails on demand,
// so that the report's output and its recovery can be checked headless.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer.h"

namespace qx {

class FakePrinterDevice final : public PrinterDevice {
public:
    void Open() override;
    bool IsOpen() const override { return open_; }
    // Needs an open device (std::logic_error otherwise: the caller forgot Open).
    void Write(std::string_view bytes) override;

    // The next `times` Open calls fail with `code`.
    void FailOpen(int code, int times = 1);
    // Every Open fails with `code` until ClearFailures.
    void FailEveryOpen(int code);
    // The nth Write from now (1 is the next one) fails with `code` after taking
    // the first `accepted` bytes of its text. Planned failures add up.
    void FailAtWrite(int n, int code, std::size_t accepted = 0);
    // The next `k` Writes fail with `code`, taking nothing.
    void FailNextWrites(int k, int code);
    void ClearFailures();

    // Every byte taken so far, in order.
    const std::string& Bytes() const { return bytes_; }
    // Bytes() cut at every 13 10; a last unfinished line is kept as well.
    std::vector<std::string> Lines() const;
    void ClearBytes() { bytes_.clear(); }

    // Calls made, failed ones included.
    int OpenAttempts() const { return openAttempts_; }
    int WriteAttempts() const { return writeAttempts_; }

private:
    struct PlannedFailure {
        int code;
        std::size_t accepted;
    };

    bool open_ = false;
    int openFailuresLeft_ = 0;  // -1: every time
    int openFailureCode_ = 0;
    std::map<int, PlannedFailure> writeFailures_;  // by 1-based Write number
    std::string bytes_;
    int openAttempts_ = 0;
    int writeAttempts_ = 0;
};

}  // namespace qx
