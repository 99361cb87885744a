// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace qx {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A device without poll support (the lp driver) always reads as writable;
// while it still refuses bytes, this pause keeps the wait from spinning.
constexpr std::chrono::milliseconds kNotReadyPause{20};
// The longest wait between two questions whether to give up.
constexpr int kGiveUpCheckMs = 100;

std::string SystemReason(int error) { return std::system_category().message(error); }

// What the lp driver says of the printer's status lines, where it has them.
std::string LineStatus(int fd) {
    int status = 0;
    if (::ioctl(fd, LPGETSTATUS, &status) != 0) return {};
    if (!(status & LP_PSELECD)) return "printer off line";
    if (!(status & LP_PERRORP)) return "printer reports a fault";
    if (status & LP_POUTPA) return "printer out of paper";
    return {};
}

int MillisecondsLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

DevicePrinter::DevicePrinter(std::string path, std::chrono::milliseconds timeout)
    : path_(std::move(path)), timeout_(timeout) {}

DevicePrinter::~DevicePrinter() {
    if (fd_ >= 0) ::close(fd_);
}

void DevicePrinter::Open() {
    if (fd_ >= 0) return;
    int fd;
    do {
        fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_APPEND | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw PrinterError(kPrinterUnavailable, path_ + ": " + SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISBLK(info.st_mode)) {
        // A disk named by mistake (/dev/sdb for /dev/usb/lp0): the report
        // would overwrite its first blocks.
        ::close(fd);
        throw PrinterError(kPrinterUnavailable, path_ + ": a disk, not a printer");
    }
    if (S_ISCHR(info.st_mode)) {
        // The lp driver then reports a printer error at once instead of
        // retrying inside the write; other devices refuse the request.
        (void)::ioctl(fd, LPABORT, 1);
    }
    fd_ = fd;
}

void DevicePrinter::Write(std::string_view bytes) {
    if (fd_ < 0) throw std::logic_error("printer: Write before Open");
    std::size_t written = 0;
    auto deadline = SteadyClock::now() + timeout_;
    bool claimedReady = false;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            deadline = SteadyClock::now() + timeout_;
            claimedReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) throw WriteError(errno, written);
        WaitUntilWritable(deadline, claimedReady, written);
    }
}

void DevicePrinter::WaitUntilWritable(SteadyClock::time_point deadline, bool& claimedReady,
                                      std::size_t written) const {
    for (;;) {
        GiveUpIfAsked();
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            throw PrinterError(
                kPrinterTimeout,
                path_ + ": not ready within " + std::to_string(timeout_.count()) + " ms", written);
        }
        if (claimedReady) {
            ::poll(nullptr, 0, std::min(left, static_cast<int>(kNotReadyPause.count())));
            claimedReady = false;
            continue;
        }
        pollfd device{fd_, POLLOUT, 0};
        const int ready = ::poll(&device, 1, std::min(left, kGiveUpCheckMs));
        if (ready < 0 && errno != EINTR) throw WriteError(errno, written);
        if (ready > 0) {
            claimedReady = true;
            return;
        }
    }
}

PrinterError DevicePrinter::WriteError(int error, std::size_t written) const {
    std::string reason = path_ + ": " + SystemReason(error);
    switch (error) {
        case ENOSPC: return PrinterError(kPrinterOutOfPaper, reason, written);
        case EIO: {
            const std::string status = LineStatus(fd_);
            if (!status.empty()) reason += " (" + status + ")";
            return PrinterError(kPrinterDeviceFault, reason, written);
        }
        case ETIMEDOUT: return PrinterError(kPrinterTimeout, reason, written);
        default: return PrinterError(kPrinterIoError, reason, written);
    }
}

}  // namespace qx
