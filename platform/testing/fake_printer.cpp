// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/fake_printer.h"

#include <algorithm>
#include <stdexcept>

namespace qx {

void FakePrinterDevice::Open() {
    ++openAttempts_;
    if (openFailuresLeft_ != 0) {
        if (openFailuresLeft_ > 0) --openFailuresLeft_;
        throw PrinterError(openFailureCode_, "fake printer: open refused");
    }
    open_ = true;
}

void FakePrinterDevice::Write(std::string_view bytes) {
    if (!open_) throw std::logic_error("fake printer: Write before Open");
    const int number = ++writeAttempts_;
    const auto failure = writeFailures_.find(number);
    if (failure == writeFailures_.end()) {
        bytes_.append(bytes);
        return;
    }
    const PlannedFailure planned = failure->second;
    writeFailures_.erase(failure);
    const std::size_t taken = std::min(planned.accepted, bytes.size());
    bytes_.append(bytes.substr(0, taken));
    throw PrinterError(planned.code, "fake printer: write refused", taken);
}

void FakePrinterDevice::FailOpen(int code, int times) {
    openFailureCode_ = code;
    openFailuresLeft_ = std::max(times, 0);
}

void FakePrinterDevice::FailEveryOpen(int code) {
    openFailureCode_ = code;
    openFailuresLeft_ = -1;
}

void FakePrinterDevice::FailAtWrite(int n, int code, std::size_t accepted) {
    if (n < 1) throw std::invalid_argument("fake printer: Write numbers start at 1");
    writeFailures_[writeAttempts_ + n] = PlannedFailure{code, accepted};
}

void FakePrinterDevice::FailNextWrites(int k, int code) {
    for (int n = 1; n <= k; ++n) FailAtWrite(n, code);
}

void FakePrinterDevice::ClearFailures() {
    openFailuresLeft_ = 0;
    writeFailures_.clear();
}

std::vector<std::string> FakePrinterDevice::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes_.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(bytes_.substr(start, end - start));
    }
    if (start < bytes_.size()) lines.push_back(bytes_.substr(start));
    return lines;
}

}  // namespace qx
