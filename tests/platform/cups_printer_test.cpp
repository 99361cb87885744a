// SPDX-License-Identifier: GPL-3.0-or-later
// The CUPS printer's own rules: which destination states stop a job, and that
// a scheduler that takes the connection but never answers cannot hang it.
// The report through a real scheduler is in tests/report/cups_report_test.cpp.
#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using namespace std::chrono_literals;

TEST(DestinationStateCode, MediaOfflineAndStoppedHaveTheirCodes) {
    struct Case {
        const char* reasons;
        bool stopped;
        std::optional<int> code;
    };
    const Case cases[] = {
        {.reasons = "none", .stopped = false, .code = std::nullopt},
        {.reasons = "", .stopped = false, .code = std::nullopt},
        {.reasons = "media-empty-error", .stopped = false, .code = kPrinterOutOfPaper},
        {.reasons = "media-needed", .stopped = false, .code = kPrinterOutOfPaper},
        {.reasons = "toner-low-warning,media-empty", .stopped = false, .code = kPrinterOutOfPaper},
        {.reasons = "offline-report", .stopped = false, .code = kPrinterDeviceFault},
        {.reasons = "paused", .stopped = true, .code = kPrinterDeviceFault},
        {.reasons = "none", .stopped = true, .code = kPrinterDeviceFault},
        // Out of paper says more than stopped.
        {.reasons = "paused,media-empty-error", .stopped = true, .code = kPrinterOutOfPaper},
        // Only whole keywords count.
        {.reasons = "media-empty-ish,offlineX,toner-low", .stopped = false, .code = std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DestinationStateCode(c.reasons, c.stopped), c.code)
            << c.reasons << (c.stopped ? " (stopped)" : "");
}

// A scheduler that takes connections (into its backlog) and never answers.
class SilentScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        ASSERT_LT(path_.size(), sizeof address.sun_path);
        ASSERT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(fd_, 16), 0);
        cupsSetServer(path_.c_str());
    }
    void TearDown() override { cupsSetServer(nullptr); }
    ~SilentScheduler() override { ::close(fd_); }

    // Opens, expecting a PrinterError; its code.
    static int OpenFailsWith(CupsPrinter& printer) {
        try {
            printer.Open();
        } catch (const PrinterError& e) {
            EXPECT_FALSE(printer.IsOpen());
            return e.Code();
        }
        ADD_FAILURE() << "Open succeeded";
        return 0;
    }

    testing::TempDir dir_;
    std::string path_ = dir_.File("silent.sock");
    int fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

TEST_F(SilentScheduler, NoAnswerWithinTheTimeOutIsADeviceTimeout) {
    CupsPrinter printer("field-day", 300ms);
    EXPECT_EQ(OpenFailsWith(printer), kPrinterTimeout);
}

TEST_F(SilentScheduler, GivingUpEndsTheWait) {
    // A time-out far beyond the test's own: only giving up can end the wait.
    int asked = 0;
    CupsPrinter printer("field-day", 1h);
    printer.SetGiveUpCheck([&] { return ++asked > 2; });
    EXPECT_THROW(printer.Open(), PrinterWaitAbandoned);
    EXPECT_FALSE(printer.IsOpen());
}

TEST(CupsPrinter, WriteNeedsAnOpenJob) {
    CupsPrinter printer("field-day");
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_THROW(printer.Write("x"), std::logic_error);
    EXPECT_NO_THROW(printer.EndDocument());
}

}  // namespace
}  // namespace qx
