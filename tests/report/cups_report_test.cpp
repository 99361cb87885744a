// SPDX-License-Identifier: GPL-3.0-or-later
// The report through a real print scheduler: a private cupsd whose raw queue
// sends to a listener on the loopback, as a network printer would take it.
// Each test skips where cupsd cannot run on this machine.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/cups_printer.h"
#include "platform/testing/headless_backend.h"
#include "tests/report/report_fixture.h"
#include "tests/support/print_listener.h"
#include "tests/support/private_scheduler.h"

namespace qx {
namespace {

using namespace std::chrono_literals;
using testing::ReportHarness;
namespace golden = testing::golden;

// Long enough for a slow machine; every wait of the tests ends by then.
constexpr std::chrono::milliseconds kTimeout = 20s;
constexpr const char* kQueue = "field-day";

class CupsReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
    void SetUp() override {
        if (scheduler.StartStatus() == testing::PrivateScheduler::kCannotRunHere)
            GTEST_SKIP() << scheduler.StartOutput();
        ASSERT_EQ(scheduler.StartStatus(), 0) << scheduler.StartOutput();
    }

    // Two band/modes, the second over a page break; `page` is the first page.
    static void AddContacts(ReportHarness& h) {
        h.AddContacts("40m DATA", 41);
        h.AddContacts("70cm VOICE", 2);
    }
    static std::string Expected(int page) {
        std::string bytes = golden::Section("40m DATA", 41, page);
        bytes += golden::Section("70cm VOICE", 2, page);
        return bytes + golden::Totals(page, 43);
    }
    // The bytes of the `n`th job (from 1) that reached the printer.
    std::string PrintedJob(std::size_t n) {
        const std::vector<std::string> jobs = listener.WaitForJobs(n, kTimeout);
        return jobs.size() >= n ? jobs[n - 1] : "(job " + std::to_string(n) + " did not arrive)";
    }

    testing::PrintListener listener;
    testing::PrivateScheduler scheduler{kQueue, listener.Port()};
};

TEST_F(CupsReportTest, NamedAndDefaultDestinationsPrintTheReportByteForByte) {
    std::size_t job = 0;
    for (const std::string destination : {kQueue, ""}) {
        SCOPED_TRACE("destination \"" + destination + "\"");
        CupsPrinter device(destination, kTimeout);
        ReportHarness h(device);
        AddContacts(h);
        h.Print();
        EXPECT_TRUE(h.AlertTexts().empty());
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(PrintedJob(++job), Expected(1)) << scheduler.ErrorLog();
    }
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.push_back(jobs[i].title);
    cupsFreeJobs(count, jobs);
    EXPECT_EQ(titles, (std::vector<std::string>{"W1AW", "W1AW"}));
}

// A queue that cannot print yet: its alert, then Yes after the operator has
// put it right, and the report goes on (its first page header repeated, so
// numbered 2).
struct StoppedQueue {
    const char* name;
    const char* breakIt;
    const char* mendIt;
    const char* alert;
};

TEST_F(CupsReportTest, QueueThatCannotPrintAlertsAndYesAfterMendingGoesOn) {
    const StoppedQueue cases[] = {
        {.name = "disabled",
         .breakIt = "cupsdisable",
         .mendIt = "cupsenable",
         .alert = "PRINTER OFFLINE"},
        {.name = "rejecting jobs", .breakIt = "cupsreject", .mendIt = "cupsaccept", .alert = ""},
    };
    std::size_t job = 0;
    for (const StoppedQueue& queue : cases) {
        SCOPED_TRACE(queue.name);
        const std::string name = std::string(" ") + kQueue;
        ASSERT_TRUE(scheduler.Run(queue.breakIt + name));
        CupsPrinter device(kQueue, kTimeout);
        ReportHarness h(device);
        AddContacts(h);
        h.onAlert = [&] { EXPECT_TRUE(scheduler.Run(queue.mendIt + name)); };
        h.Print("W1AW", "yy");
        EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{queue.alert});
        EXPECT_EQ(PrintedJob(++job), Expected(2)) << scheduler.ErrorLog();
    }
}

TEST_F(CupsReportTest, NoSuchQueueAndNoSchedulerAlertWithAnEmptyMessage) {
    const std::function<void()> breakIt[] = {
        [] {},
        [&] { scheduler.Stop(); },
    };
    const std::string destinations[] = {"no-such-queue", kQueue};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(destinations[i]);
        breakIt[i]();
        CupsPrinter device(destinations[i], kTimeout);
        ReportHarness h(device);
        h.AddContacts("20m CW", 1);
        h.Print("W1AW", "yyn");
        EXPECT_EQ(h.AlertTexts(), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(h.txtpage.Text(), " 2");
    }
    EXPECT_EQ(listener.Received(), "");
}

// A device that does `act` once, after a number of writes.
class ActAfterWrites final : public PrinterDevice {
public:
    ActAfterWrites(PrinterDevice& device, int writes, std::function<void()> act)
        : device_(device), left_(writes), act_(std::move(act)) {}
    void Open() override { device_.Open(); }
    bool IsOpen() const override { return device_.IsOpen(); }
    void Write(std::string_view bytes) override {
        device_.Write(bytes);
        if (--left_ == 0) act_();
    }
    void BeginDocument(std::string_view title) override { device_.BeginDocument(title); }
    void EndDocument() override { device_.EndDocument(); }
    void AbandonDocument() override { device_.AbandonDocument(); }

private:
    PrinterDevice& device_;
    int left_;
    std::function<void()> act_;
};

TEST_F(CupsReportTest, AbandonedReportPrintsWhatWasSentAndNothingMore) {
    CupsPrinter cups(kQueue, kTimeout);
    ReportHarness* harness = nullptr;
    // A terminating signal.
    ActAfterWrites device(cups, 14, [&] { harness->backend.RequestQuit(); });
    ReportHarness h(device);
    harness = &h;
    h.AddContacts("20m CW", 3);
    h.Print();
    EXPECT_TRUE(h.kit.Ended());
    EXPECT_FALSE(cups.IsOpen());
    // The page header's 12 writes and the first two contact lines.
    int page = 1;
    const std::string expected =
        golden::Header(page, "20m CW") + golden::ContactLines("20m CW", 0, 2);
    EXPECT_EQ(PrintedJob(1), expected) << scheduler.ErrorLog();
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(CupsReportTest, SchedulerThatGoesAwayMidReportAlertsAndTheProgramLivesOn) {
    CupsPrinter cups(kQueue, kTimeout);
    ActAfterWrites device(cups, 20, [&] { scheduler.Stop(); });
    ReportHarness h(device);
    // Far more than libcups holds back, so that writes reach the dead socket.
    h.AddContacts("15m SSB", 3000);
    h.Print("W1AW", "yn");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{""});
    EXPECT_FALSE(cups.IsOpen());
    EXPECT_FALSE(h.kit.Ended());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(CupsReportTest, SchedulerThatStopsAnsweringTimesOutAndYesPrintsTheReportOnceWhole) {
    constexpr auto kShortTimeout = 5s;
    CupsPrinter cups(kQueue, kShortTimeout);
    ActAfterWrites device(cups, 20, [&] { scheduler.Signal(SIGSTOP); });
    ReportHarness h(device);
    // Far more than the sockets between the program and the scheduler hold,
    // so that a write waits (and few enough that the calls K1000 on sort as
    // the golden report has them).
    constexpr int kContacts = 8000;
    h.AddContacts("15m SSB", kContacts);
    // The stall is over: the job that resends the report gets the time a
    // busy machine may need to hand it to the scheduler.
    h.onAlert = [&] {
        cups.SetTimeout(kPrinterWaitLimit);
        scheduler.Signal(SIGCONT);
    };
    h.Print("W1AW", "yy");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{"DEVICE TIMEOUT"});
    // The job cut off is cancelled; the one that prints holds the report from
    // its first byte.
    int page = 1;
    std::string expected = golden::Section("15m SSB", kContacts, page);
    expected += golden::Totals(page, kContacts);
    const std::string printed = PrintedJob(1);
    EXPECT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected) << scheduler.ErrorLog();
    EXPECT_EQ(listener.WaitForJobs(2, 1s).size(), 1u);
}

}  // namespace
}  // namespace qx
