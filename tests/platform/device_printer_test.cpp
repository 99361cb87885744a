// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/printer/printer.h"

namespace qx {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class DevicePrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qx-printer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // As the program's main does: a FIFO whose reader has gone fails the
    // write with EPIPE instead of ending the process.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    std::string MakeFifo() const {
        const std::string path = (dir / "lp").string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static int CodeOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const PrinterError& error) {
            return error.Code();
        }
        return 0;
    }

    fs::path dir;
};

TEST_F(DevicePrinterTest, RegularFileTakesTheBytesAtItsEnd) {
    const fs::path path = dir / "printer.out";
    std::ofstream(path, std::ios::binary) << "earlier run\r\n";
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    {
        DevicePrinter printer(path.string(), 300ms);
        EXPECT_FALSE(printer.IsOpen());
        printer.Open();
        EXPECT_TRUE(printer.IsOpen());
        printer.Write(all);
        printer.Write("");
    }
    {
        DevicePrinter device(path.string(), 300ms);
        LinePrinter printer(device);
        printer.FormFeed();
        printer.Print("Date: ");
        printer.Tab(10);
        printer.PrintLine("x");
    }
    EXPECT_EQ(ReadFile(path), "earlier run\r\n" + all + "\x0C\r\nDate:    x\r\n");
}

TEST_F(DevicePrinterTest, PathThatCannotBeOpenedIs68) {
    const std::string missing = (dir / "no-such-port").string();
    for (const std::string& path : {missing, dir.string()}) {
        DevicePrinter printer(path, 300ms);
        try {
            printer.Open();
            ADD_FAILURE() << path << " opened";
        } catch (const PrinterError& error) {
            EXPECT_EQ(error.Code(), 68) << path;
            EXPECT_NE(error.Reason().find(path), std::string::npos) << error.Reason();
        }
        EXPECT_FALSE(printer.IsOpen());
    }
    EXPECT_FALSE(fs::exists(missing));  // never created
}

// A block device bound to a file of the test's (a loop device); needs root.
class LoopDevice {
public:
    explicit LoopDevice(const std::string& backing) {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0) return;
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        ::close(control);
        if (number < 0) return;
        const std::string path = "/dev/loop" + std::to_string(number);
        const int file = ::open(backing.c_str(), O_RDWR | O_CLOEXEC);
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (file >= 0 && fd_ >= 0 && ::ioctl(fd_, LOOP_SET_FD, file) == 0) path_ = path;
        if (file >= 0) ::close(file);
    }
    ~LoopDevice() {
        if (!path_.empty()) ::ioctl(fd_, LOOP_CLR_FD, 0);
        if (fd_ >= 0) ::close(fd_);
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    const std::string& Path() const { return path_; }  // empty where none could be had

private:
    int fd_ = -1;
    std::string path_;
};

// A printer setting that names a disk (/dev/sdb for /dev/usb/lp0) must not
// have the report written over the disk's first blocks.
TEST_F(DevicePrinterTest, ABlockDeviceIsNoPrinterAndIsNeverWritten) {
    const fs::path backing = dir / "disk.img";
    const std::string blocks(64 * 1024, 'D');
    std::ofstream(backing, std::ios::binary) << blocks;
    const LoopDevice disk(backing.string());
    if (disk.Path().empty()) GTEST_SKIP() << "no loop device to be had here (needs root)";
    DevicePrinter device(disk.Path(), 300ms);
    LinePrinter printer(device);
    EXPECT_EQ(CodeOf([&] { printer.PrintLine("Field Day Report for station W1AW"); }), 68);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(ReadFile(backing) == blocks) << "the report went onto the disk";
}

TEST_F(DevicePrinterTest, MissingPrinterFailsEveryLineWith68) {
    DevicePrinter device((dir / "no-such-port").string(), 300ms);
    LinePrinter printer(device);
    EXPECT_EQ(CodeOf([&] { printer.FormFeed(); }), 68);
    EXPECT_EQ(CodeOf([&] { printer.FormFeed(); }), 68);
}

TEST_F(DevicePrinterTest, FifoWithoutReaderIs68) {
    DevicePrinter printer(MakeFifo(), 300ms);
    EXPECT_EQ(CodeOf([&] { printer.Open(); }), 68);
}

TEST_F(DevicePrinterTest, FifoWhoseReaderQuitsIs57AndTheProgramLivesOn) {
    const std::string path = MakeFifo();
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    DevicePrinter printer(path, 300ms);
    printer.Open();
    printer.Write("first line\r\n");
    ::close(reader);
    EXPECT_EQ(CodeOf([&] { printer.Write("second line\r\n"); }), 57);
    EXPECT_EQ(CodeOf([&] { printer.Write("again\r\n"); }), 57);
    EXPECT_TRUE(printer.IsOpen());
}

TEST_F(DevicePrinterTest, FifoWhoseReaderStopsReadingTimesOutWith24) {
    const std::string path = MakeFifo();
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string page(1 << 20, 'p');  // far more than the pipe holds
    std::optional<DevicePrinter> printer(std::in_place, path, 300ms);
    printer->Open();
    std::size_t taken = 0;
    try {
        printer->Write(page);
        ADD_FAILURE() << "the full pipe took everything";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.Code(), 24);
        taken = error.Written();
    }
    EXPECT_GT(taken, 0u);
    EXPECT_LT(taken, page.size());

    // The reader starts again: the repeated write goes through whole.
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    std::string received;
    std::thread drain([&] {
        char buffer[8192];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) != 0;) {
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            } else if (errno != EINTR) {
                break;
            }
        }
    });
    EXPECT_NO_THROW(printer->Write(page));
    printer.reset();  // closing the device ends the reader's data
    drain.join();
    ::close(reader);
    EXPECT_EQ(received.size(), taken + page.size());
}

TEST_F(DevicePrinterTest, FullDeviceIsOutOfPaper) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing here";
    DevicePrinter printer("/dev/full", 300ms);
    printer.Open();
    try {
        printer.Write("Field Day Report for station W1AW\r\n");
        FAIL() << "/dev/full took the line";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.Code(), 27);
        EXPECT_EQ(error.Written(), 0u);
        EXPECT_NE(error.Reason().find("/dev/full"), std::string::npos);
    }
}

volatile std::sig_atomic_t gTerminated = 0;
void OnTerminate(int) { gTerminated = 1; }

// A printer held open and never read, then SIGTERM: the wait gives up on the
// signal instead of waiting out its time-out.
TEST_F(DevicePrinterTest, StalledPrinterGivesUpOnATerminatingSignal) {
    const std::string path = MakeFifo();
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct sigaction handler {
    }, old{};
    handler.sa_handler = OnTerminate;
    ::sigaction(SIGTERM, &handler, &old);
    gTerminated = 0;

    DevicePrinter printer(path, kPrinterWaitLimit);
    printer.SetGiveUpCheck([] { return gTerminated != 0; });
    printer.Open();
    std::thread terminator([] {
        std::this_thread::sleep_for(50ms);
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_THROW(printer.Write(std::string(1 << 20, 'X')), PrinterWaitAbandoned);
    terminator.join();
    ::sigaction(SIGTERM, &old, nullptr);
    ::close(reader);
}

}  // namespace
}  // namespace qx
