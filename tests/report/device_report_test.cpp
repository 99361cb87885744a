// SPDX-License-Identifier: GPL-3.0-or-later
// The report on real devices: a regular file standing in for the printer, a
// missing device, and FIFOs whose reader quits or stops reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/device_printer.h"
#include "platform/printer/paged_device.h"
#include "tests/platform/temp_dir.h"
#include "tests/report/report_fixture.h"

namespace qx {
namespace {

using namespace std::chrono_literals;
using testing::ReportHarness;
namespace golden = testing::golden;

// The reading end of a FIFO, opened at once (so the printer can open the
// writing end), reading on a thread of its own when asked.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
        EXPECT_GE(fd_, 0) << path;
        ::fcntl(fd_, F_SETFL, 0);
    }
    ~FifoReader() {
        if (thread_.joinable()) thread_.join();
        Close();
    }
    // Reads until the writer closes, or until `limit` bytes and then quits.
    // Needs the writing end open.
    void Start(std::size_t limit = std::string::npos) {
        thread_ = std::thread([this, limit] {
            char buffer[4096];
            while (received_.size() < limit) {
                const ssize_t n =
                    ::read(fd_, buffer, std::min(sizeof buffer, limit - received_.size()));
                if (n == 0 || (n < 0 && errno != EINTR)) break;
                if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
            }
            if (limit != std::string::npos) Close();
        });
    }
    const std::string& Join() {
        thread_.join();
        return received_;
    }
    // The pipe then holds as little as the system allows.
    void ShrinkPipe() { ::fcntl(fd_, F_SETPIPE_SZ, 4096); }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    std::thread thread_;
    std::string received_;
};

class DeviceReportTest : public ::testing::Test {
protected:
    // As the program's main does: a FIFO whose reader has gone fails the
    // write with EPIPE instead of ending the process.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    static constexpr int kContacts = 2000;

    // A report of kContacts to a FIFO whose reader reads nothing until the
    // first alert (the printer's time-out), then all; `paged` as the program
    // prints. What the reader got.
    std::string PrintToAFifoThatStopsReading(bool paged) {
        const std::string path = MakeFifo();
        FifoReader reader(path);
        reader.ShrinkPipe();
        std::unique_ptr<PrinterDevice> device = std::make_unique<DevicePrinter>(path, 300ms);
        if (paged) device = std::make_unique<PagedDevice>(std::move(device));
        auto h = std::make_unique<ReportHarness>(*device);
        h->AddContacts("2m CW", kContacts);
        h->onAlert = [&] {
            if (h->AlertTexts().size() == 1) reader.Start();
        };
        h->Print("W1AW", "yy");
        EXPECT_EQ(h->AlertTexts(), std::vector<std::string>{"DEVICE TIMEOUT"});
        h.reset();
        device.reset();  // the reader sees the end of the data
        return reader.Join();
    }

    std::string MakeFifo() const {
        const std::string path = dir.File("lp");
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    testing::TempDir dir;
};

TEST_F(DeviceReportTest, RegularFileTakesTheWholeReport) {
    const std::string path = dir.File("printer.out");
    testing::WriteFile(path, "");
    DevicePrinter device(path, 1s);
    ReportHarness h(device);
    h.AddContacts("40m DATA", 41);
    h.AddContacts("70cm VOICE", 2);
    h.Print();
    int page = 1;
    std::string expected = golden::Section("40m DATA", 41, page);
    expected += golden::Section("70cm VOICE", 2, page);
    expected += golden::Totals(page, 43);
    EXPECT_EQ(testing::ReadFile(path), expected);
    EXPECT_TRUE(h.AlertTexts().empty());
}

TEST_F(DeviceReportTest, MissingDeviceAlertsWithAnEmptyMessage) {
    const std::string path = dir.File("no-such-printer");
    DevicePrinter device(path, 1s);
    ReportHarness h(device);
    h.AddContacts("20m CW", 1);
    h.Print("W1AW", "yyn");
    EXPECT_EQ(h.AlertTexts(), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(h.txtpage.Text(), " 2");
}

TEST_F(DeviceReportTest, FifoWhoseReaderQuitsEarlyAlertsAndTheProgramLivesOn) {
    const std::string path = MakeFifo();
    FifoReader reader(path);
    reader.ShrinkPipe();
    DevicePrinter device(path, 5s);
    ReportHarness h(device);
    // Far more than the pipe holds, so the printer is still writing when the
    // reader goes.
    h.AddContacts("15m SSB", 3000);
    device.Open();  // before the reader starts: a FIFO without a writer reads as ended
    reader.Start(1000);
    h.Print("W1AW", "yn");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{""});
    int page = 1;
    EXPECT_EQ(reader.Join(), golden::Section("15m SSB", 3000, page).substr(0, 1000));
    EXPECT_TRUE(device.IsOpen());
}

TEST_F(DeviceReportTest, FifoWhoseReaderStopsReadingTimesOutAndYesGoesOn) {
    const std::string received = PrintToAFifoThatStopsReading(false);

    // Every write is shorter than the pipe's atomic size, so the one that
    // timed out sent nothing and every contact line arrives once.
    std::map<std::string, int> contactLines;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = received.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(received.substr(start, end - start));
    for (const std::string& line : lines)
        if (line.rfind("K", 0) == 0) ++contactLines[line];
    EXPECT_EQ(contactLines.size(), static_cast<std::size_t>(kContacts));
    for (const auto& [line, times] : contactLines) EXPECT_EQ(times, 1) << line;
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[lines.size() - 7], "              GRAND TOTAL POINTS: 2000");
    EXPECT_EQ(lines.back(), "\f");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// As the program prints: a page at a time, each page some kilobytes, more
// than the pipe takes at once. The page the printer stopped in goes on from
// the first byte the reader did not get: the report arrives once, whole.
TEST_F(DeviceReportTest, PagedFifoWhoseReaderStopsReadingTimesOutAndYesGoesOnWhereItStopped) {
    const std::string received = PrintToAFifoThatStopsReading(true);
    int page = 1;
    std::string expected = golden::Section("2m CW", kContacts, page);
    expected += golden::Totals(page, kContacts);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

}  // namespace
}  // namespace qx
