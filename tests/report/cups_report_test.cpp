// SPDX-License-Identifier: GPL-3.0-or-later
// The report through a real print scheduler: a private cupsd whose raw queue
// sends to a listener on the loopback, as a network printer would take it.
// Each test skips where cupsd cannot run on this machine.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/cups_printer.h"
#include "platform/printer/paged_device.h"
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
public:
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

// The scheduler stops (SIGSTOP) after the 20th write of `device`, which sends
// to `cups`, and goes on once the alert shows; Yes then prints the report.
void StopsAnsweringThenYes(CupsReportTest& test, PrinterDevice& device, CupsPrinter& cups) {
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
        test.scheduler.Signal(SIGCONT);
    };
    h.Print("W1AW", "yy");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{"DEVICE TIMEOUT"});
    // The job cut off is cancelled; the one that prints holds the report from
    // its first byte.
    int page = 1;
    std::string expected = golden::Section("15m SSB", kContacts, page);
    expected += golden::Totals(page, kContacts);
    const std::string printed = test.PrintedJob(1);
    EXPECT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected) << test.scheduler.ErrorLog();
    EXPECT_EQ(test.listener.WaitForJobs(2, 1s).size(), 1u);
}

constexpr auto kShortTimeout = 5s;

TEST_F(CupsReportTest, SchedulerThatStopsAnsweringTimesOutAndYesPrintsTheReportOnceWhole) {
    CupsPrinter cups(kQueue, kShortTimeout);
    ActAfterWrites device(cups, 20, [&] { scheduler.Signal(SIGSTOP); });
    StopsAnsweringThenYes(*this, device, cups);
}

// As the program prints, a page at a time: the page the scheduler stopped in
// is sent again in the new job after all that the job cut off had taken.
TEST_F(CupsReportTest, PagedSchedulerThatStopsAnsweringTimesOutAndYesPrintsTheReportOnceWhole) {
    CupsPrinter cups(kQueue, kShortTimeout);
    PagedDevice device(
        std::make_unique<ActAfterWrites>(cups, 20, [&] { scheduler.Signal(SIGSTOP); }));
    StopsAnsweringThenYes(*this, device, cups);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The jobs on the queue that wait held: what a run left behind.
std::vector<std::string> HeldJobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
    std::vector<std::string> held;
    for (int i = 0; i < count; ++i)
        if (jobs[i].state == IPP_JSTATE_HELD)
            held.push_back(std::string(jobs[i].user) + ":" + jobs[i].title);
    cupsFreeJobs(count, jobs);
    return held;
}

// A device that does `act` once, when the document is to be ended.
class ActAtEnd final : public PrinterDevice {
public:
    ActAtEnd(PrinterDevice& device, std::function<void()> act)
        : device_(device), act_(std::move(act)) {}
    void Open() override { device_.Open(); }
    bool IsOpen() const override { return device_.IsOpen(); }
    void Write(std::string_view bytes) override { device_.Write(bytes); }
    void BeginDocument(std::string_view title) override { device_.BeginDocument(title); }
    void EndDocument() override {
        if (act_) std::exchange(act_, nullptr)();
        device_.EndDocument();
    }
    void AbandonDocument() override { device_.AbandonDocument(); }

private:
    PrinterDevice& device_;
    std::function<void()> act_;
};

// A job cut off by a scheduler that stopped answering, the report abandoned
// (No): the held job is cancelled on the way out, and nothing of it prints.
TEST_F(CupsReportTest, AJobCutOffIsCancelledOnTheWayOut) {
    CupsPrinter cups(kQueue, 2s);
    ActAfterWrites device(cups, 20, [&] { scheduler.Signal(SIGSTOP); });
    ReportHarness h(device);
    h.AddContacts("15m SSB", 8000);
    h.onAlert = [&] { scheduler.Signal(SIGCONT); };
    h.Print("W1AW", "yn");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{"DEVICE TIMEOUT"});
    const std::string user = cupsUser();
    EXPECT_EQ(HeldJobs(), std::vector<std::string>{user + ":W1AW"});
    cups.Settle();
    EXPECT_EQ(HeldJobs(), std::vector<std::string>{});
    EXPECT_EQ(listener.WaitForJobs(1, 1s).size(), 0u);
}

// An earlier run killed (SIGKILL) with its job open leaves it held: a later
// run finds it by its user and cancels it on the way out; another user's held
// job stays.
TEST_F(CupsReportTest, AJobLeftByAKilledRunIsCancelledByTheNextOne) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CupsPrinter cups(kQueue, kTimeout);
        cups.BeginDocument("W1AW");
        try {
            cups.Open();
            cups.Write("the first page\r\n");
        } catch (...) {
            ::_exit(1);
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the earlier run could not open its job";
    testing::TempDir dir;
    const std::string page = dir.File("page.txt");
    testing::WriteFile(page, "another user's page\r\n");
    ASSERT_TRUE(scheduler.Run("lp -d " + std::string(kQueue) +
                              " -U visitor -H indefinite -t K1ABC " + page));
    const std::string user = cupsUser();
    EXPECT_EQ(HeldJobs(), (std::vector<std::string>{user + ":W1AW", "visitor:K1ABC"}));

    CupsPrinter later(kQueue, kTimeout);
    later.Settle();
    EXPECT_EQ(HeldJobs(), std::vector<std::string>{"visitor:K1ABC"});
    EXPECT_EQ(listener.WaitForJobs(1, 1s).size(), 0u);
}

// The scheduler freezes as the report ends, and a terminating signal comes:
// the interrupted end of the document is no success, no release goes out on
// a new connection (which would wait a second), and what is left held is
// cancelled once the scheduler answers again.
TEST_F(CupsReportTest, ASignalWhileTheDocumentEndsGivesUpAtOnce) {
    CupsPrinter cups(kQueue, kTimeout);
    ReportHarness* harness = nullptr;
    cups.SetGiveUpCheck([&] { return harness->backend.QuitRequested(); });
    auto signalled = std::chrono::steady_clock::now();
    ActAtEnd device(cups, [&] {
        scheduler.Signal(SIGSTOP);
        harness->backend.RequestQuit();
        signalled = std::chrono::steady_clock::now();
    });
    ReportHarness h(device);
    harness = &h;
    h.AddContacts("20m CW", 3);
    h.Print();
    const auto took = std::chrono::steady_clock::now() - signalled;
    std::cout << "given up " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms after the signal\n";
    EXPECT_TRUE(h.kit.Ended());
    // Not a speed figure: a release on a new connection waits libcups's fixed
    // second, a give-up one slice of a tenth of one.
    EXPECT_LT(took, 900ms);
    cups.Settle();
    scheduler.Signal(SIGCONT);
    cups.Settle();
    EXPECT_EQ(HeldJobs(), std::vector<std::string>{});
    EXPECT_EQ(listener.WaitForJobs(1, 1s).size(), 0u);
}

}  // namespace
}  // namespace qx
