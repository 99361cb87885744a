// SPDX-License-Identifier: GPL-3.0-or-later
// Printer failures during the report: the alert, Yes repeating the failed
// step, No abandoning the report; and the recovery mechanism on its own.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/runtime_error.h"
#include "platform/printer/paged_device.h"
#include "platform/testing/fake_printer.h"
#include "report/printer_recovery.h"
#include "tests/report/report_fixture.h"

namespace qx {
namespace {

using testing::ReportHarness;
namespace golden = testing::golden;

// Every printer operation is one Write: a page header is 12 of them (the
// date line three: date, tab, page), a contact line one, a mode summary 7
// (its second line three: label, tab, count).
constexpr int kHeaderWrites = 12;
constexpr int kSummaryWrites = 7;
constexpr int kSectionOfOne = kHeaderWrites + 1 + kSummaryWrites;

class RecoveryTest : public ::testing::Test {
protected:
    FakePrinterDevice device;
    ReportHarness h{device};
};

TEST_F(RecoveryTest, OutOfPaperInTheContactLinesRepeatsTheFailedLine) {
    h.AddContacts("20m SSB", 5);
    device.FailAtWrite(kHeaderWrites + 3, kPrinterOutOfPaper, 10);
    h.Print("W1AW", "yy");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{"PRINTER OUT OF PAPER"});
    const std::string third = golden::ContactLines("20m SSB", 2, 1);
    EXPECT_EQ(device.Bytes(), golden::Header(1, "20m SSB") + golden::ContactLines("20m SSB", 0, 2) +
                                  third.substr(0, 10) + third +
                                  golden::ContactLines("20m SSB", 3, 2) +
                                  golden::Summary("20m SSB", 5) + golden::Totals(2, 5));
}

TEST(RecoveryStepTest, AlertMessageFollowsTheErrorCodes) {
    struct Case {
        std::vector<int> codes;  // the first contact line fails with each in turn
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {{kPrinterDeviceFault}, {"PRINTER OFFLINE"}},
        {{kPrinterTimeout}, {"DEVICE TIMEOUT"}},
        {{kPrinterIoError}, {""}},
        {{kPrinterOutOfPaper, kPrinterIoError}, {"PRINTER OUT OF PAPER", "PRINTER OUT OF PAPER"}},
        {{kPrinterIoError, kPrinterDeviceFault, kPrinterUnavailable, kPrinterTimeout},
         {"", "PRINTER OFFLINE", "PRINTER OFFLINE", "DEVICE TIMEOUT"}},
    };
    for (const Case& c : cases) {
        FakePrinterDevice fresh;
        ReportHarness run(fresh);
        run.AddContacts("80m VOICE", 1);
        for (std::size_t k = 0; k < c.codes.size(); ++k)
            fresh.FailAtWrite(kHeaderWrites + 1 + static_cast<int>(k), c.codes[k]);
        run.Print("W1AW", "y" + std::string(c.codes.size(), 'y'));
        EXPECT_EQ(run.AlertTexts(), c.alerts) << ::testing::PrintToString(c.codes);
        for (const auto& box : run.boxes) EXPECT_NE(box.title, "") << box.text;
        EXPECT_EQ(fresh.Bytes(), golden::Header(1, "80m VOICE") +
                                     golden::ContactLines("80m VOICE", 0, 1) +
                                     golden::Summary("80m VOICE", 1) + golden::Totals(2, 1))
            << ::testing::PrintToString(c.codes);
    }
}

TEST_F(RecoveryTest, NoPrinterPortRepeatsTheHeaderWithTheNextPageNumber) {
    h.AddContacts("30m CW", 1);
    device.FailOpen(kPrinterUnavailable, 2);
    h.Print("W1AW", "yyy");
    ASSERT_EQ(h.boxes.size(), 3u);
    EXPECT_EQ(h.boxes[1].title, "Printer Alert:");
    EXPECT_EQ(h.AlertTexts(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(device.Bytes(), golden::Header(3, "30m CW") + golden::ContactLines("30m CW", 0, 1) +
                                  golden::Summary("30m CW", 1) + golden::Totals(4, 1));
}

TEST_F(RecoveryTest, NoAfterFailedOpensLeavesTheCounterAdvanced) {
    h.AddContacts("30m CW", 2);
    device.FailEveryOpen(kPrinterUnavailable);
    h.Print("w1aw", "yyyn");
    EXPECT_EQ(h.AlertTexts().size(), 3u);
    EXPECT_EQ(device.Bytes(), "");
    EXPECT_EQ(h.txtpage.Text(), " 3");
    EXPECT_EQ(h.Text6.Text(), "W1AW");
    EXPECT_EQ(h.List2.Text(), "30m CW");
    EXPECT_EQ(h.List1.ListIndex(), 0);
}

TEST_F(RecoveryTest, FailedThirdPageHeaderIsPrintedAsPageFour) {
    for (const char* bandMode : {"160m VOICE", "80m CW", "40m SSB"}) h.AddContacts(bandMode, 1);
    // Page 3's header, in its page number after "Page".
    device.FailAtWrite(2 * kSectionOfOne + 6, kPrinterOutOfPaper, 4);
    h.Print("W1AW", "yy");
    int page = 1;
    std::string expected = golden::Section("160m VOICE", 1, page);
    expected += golden::Section("80m CW", 1, page);
    expected += "\f\r\n\r\n\r\n" + golden::kDateLine + "Page";
    expected += golden::Header(4, "40m SSB") + golden::ContactLines("40m SSB", 0, 1) +
                golden::Summary("40m SSB", 1) + golden::Totals(5, 3);
    EXPECT_EQ(device.Bytes(), expected);
    EXPECT_EQ(h.txtpage.Text(), " 5");
}

TEST(RecoveryStepTest, FailedTotalsHeadingLineIsPrintedAgainAlone) {
    // After the one section and the empty line: form feed, two empty lines,
    // then the date line's date, tab and page.
    constexpr int kTotalsFormFeed = kSectionOfOne + 2;
    constexpr int kTotalsPage = kSectionOfOne + 7;
    const std::string clean = [] {
        int page = 1;
        std::string bytes = golden::Section("20m SSB", 1, page);
        return bytes + golden::Totals(page, 1);
    }();
    std::string pageRepeated = clean;
    // The repeated date line does not fit after column 54: it starts a new line.
    pageRepeated.insert(pageRepeated.rfind("Date: "), golden::kDateLine + "\r\n");
    struct Case {
        int write;
        std::string bytes;
    };
    for (const Case& c : {Case{kTotalsFormFeed, clean}, Case{kTotalsPage, pageRepeated}}) {
        FakePrinterDevice fresh;
        ReportHarness run(fresh);
        run.AddContacts("20m SSB", 1);
        fresh.FailAtWrite(c.write, kPrinterDeviceFault);
        run.Print("W1AW", "yy");
        EXPECT_EQ(run.AlertTexts(), std::vector<std::string>{"PRINTER OFFLINE"}) << c.write;
        EXPECT_EQ(fresh.Bytes(), c.bytes) << "failing write " << c.write;
        EXPECT_EQ(run.txtpage.Text(), " 2") << c.write;
    }
}

TEST(RecoveryStepTest, EitherHalfOfTheModeCountLineIsRepeatedAlone) {
    constexpr int kLabel = kHeaderWrites + 3;  // after the contact line and the empty line
    struct Case {
        int write;
        std::size_t accepted;
        std::vector<std::string> lines;  // printed from the summary's second line on
    };
    const std::string label = "Stations worked in mode: 20m SSB";
    const Case cases[] = {
        {kLabel, 7, {"Station" + label + "=  1"}},
        {kLabel + 1, 3, {label + "       =  1"}},
        {kLabel + 2, 2, {label + "       = ", std::string(39, ' ') + "=  1"}},
    };
    for (const Case& c : cases) {
        FakePrinterDevice fresh;
        ReportHarness run(fresh);
        run.AddContacts("20m SSB", 1);
        fresh.FailAtWrite(c.write, kPrinterOutOfPaper, c.accepted);
        run.Print("W1AW", "yy");
        const std::vector<std::string> lines = fresh.Lines();
        ASSERT_GT(lines.size(), 13u);
        EXPECT_EQ(lines[10], golden::ContactLines("20m SSB", 0, 1).substr(0, 40));
        EXPECT_EQ(lines[11], "") << c.write;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.begin() + 12 + c.lines.size()),
                  c.lines)
            << "failing write " << c.write;
        EXPECT_EQ(lines[12 + c.lines.size()], "                         Bonus Points: = ")
            << c.write;
    }
}

// The report reads the contacts from the store, yet List1 is left selected and
// scrolled as if every pass had selected each line in turn: on the last line
// after a whole report, on the line being printed when the report was
// abandoned, from wherever the operator had scrolled it.
TEST_F(RecoveryTest, TheContactListIsLeftWhereThePassesWouldHaveLeftIt) {
    h.AddContacts("20m SSB", 30);
    const auto scrolled = [&] {
        h.List1.SetListIndex(0);
        h.List1.SetListIndex(25);
        ASSERT_EQ(h.List1.TopIndex(), 15);
    };
    scrolled();
    h.Print("W1AW", "y");
    EXPECT_EQ(h.List1.ListIndex(), 29);
    EXPECT_EQ(h.List1.TopIndex(), 19);

    scrolled();
    device.FailAtWrite(kHeaderWrites + 3, kPrinterOutOfPaper, 5);
    h.Print("W1AW", "yn");
    EXPECT_EQ(h.List1.ListIndex(), 2);
    EXPECT_EQ(h.List1.TopIndex(), 0);
}

TEST_F(RecoveryTest, NoAbandonsTheReportAndTheNextStartsAfresh) {
    h.AddContacts("20m SSB", 3);
    device.FailAtWrite(kHeaderWrites + 2, kPrinterOutOfPaper, 5);
    h.Print("W1AW", "yn");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{"PRINTER OUT OF PAPER"});
    EXPECT_EQ(device.Bytes(), golden::Header(1, "20m SSB") + golden::ContactLines("20m SSB", 0, 1) +
                                  golden::ContactLines("20m SSB", 1, 1).substr(0, 5));
    EXPECT_EQ(h.txtpage.Text(), " 1");
    EXPECT_EQ(h.Text6.Text(), "W1AW");
    EXPECT_EQ(h.List2.Text(), "20m SSB");
    EXPECT_EQ(h.List1.ListIndex(), 1);

    device.ClearBytes();
    device.FailAtWrite(kHeaderWrites + 1, kPrinterIoError);
    h.Print("W1AW", "yy");
    EXPECT_EQ(h.AlertTexts(), std::vector<std::string>{""});
    int page = 2;
    std::string expected = golden::Section("20m SSB", 3, page);
    EXPECT_EQ(device.Bytes(), expected + golden::Totals(page, 3));
}

// The report as the program prints it, a page at a time: a page that fails
// goes on from the first byte the printer did not take, and no heading is
// printed again for it.
class PagedRecoveryTest : public ::testing::Test {
protected:
    static std::unique_ptr<PagedDevice> PagesOn(FakePrinterDevice*& fake) {
        auto owned = std::make_unique<FakePrinterDevice>();
        fake = owned.get();
        return std::make_unique<PagedDevice>(std::move(owned));
    }

    // 100 contacts on three pages, then the totals page.
    static std::string Clean() {
        int page = 1;
        std::string bytes = golden::Section("20m SSB", 100, page);
        return bytes + golden::Totals(page, 100);
    }

    FakePrinterDevice* device = nullptr;
    std::unique_ptr<PagedDevice> paged = PagesOn(device);
    ReportHarness h{*paged};
};

TEST_F(PagedRecoveryTest, EachPageIsOneWrite) {
    h.AddContacts("20m SSB", 100);
    h.Print();
    EXPECT_TRUE(device->Bytes() == Clean());
    EXPECT_EQ(device->WriteAttempts(), 4);
    EXPECT_EQ(h.txtpage.Text(), " 4");
}

TEST_F(PagedRecoveryTest, YesGoesOnFromTheFirstByteNotTakenAndNoStopsThere) {
    struct Case {
        int write;  // the page that fails
        std::size_t accepted;
        int timeouts;  // the same page fails again as often, taking nothing
        const char* answers;
    };
    const Case cases[] = {
        {.write = 1, .accepted = 0, .timeouts = 0, .answers = "yy"},
        {.write = 2, .accepted = 1000, .timeouts = 0, .answers = "yy"},
        {.write = 2, .accepted = 1000, .timeouts = 2, .answers = "yyyy"},
        {.write = 4, .accepted = 7, .timeouts = 0, .answers = "yy"},
        {.write = 2, .accepted = 1000, .timeouts = 0, .answers = "yn"},
        {.write = 3, .accepted = 0, .timeouts = 1, .answers = "yyn"},
    };
    const std::string clean = Clean();
    for (const Case& c : cases) {
        FakePrinterDevice* failing = nullptr;
        const auto pages = PagesOn(failing);
        FakePrinterDevice& fake = *failing;
        ReportHarness run(*pages);
        run.AddContacts("20m SSB", 100);
        fake.FailAtWrite(c.write, kPrinterOutOfPaper, c.accepted);
        for (int k = 1; k <= c.timeouts; ++k) fake.FailAtWrite(c.write + k, kPrinterTimeout);
        run.Print("W1AW", c.answers);
        const bool abandoned = std::string_view(c.answers).ends_with('n');
        SCOPED_TRACE(::testing::Message()
                     << "page " << c.write << ", " << c.accepted << " bytes taken, " << c.answers);
        EXPECT_EQ(run.AlertTexts().size(), std::string_view(c.answers).size() - 1);
        EXPECT_EQ(run.AlertTexts().front(), "PRINTER OUT OF PAPER");
        if (!abandoned) {
            EXPECT_TRUE(fake.Bytes() == clean);
            EXPECT_EQ(run.txtpage.Text(), " 4");
            continue;
        }
        // The pages before, and what the printer took of the one that failed.
        std::size_t before = 0;
        for (int page = 1; page < c.write; ++page) before = clean.find('\f', before + 1);
        EXPECT_TRUE(fake.Bytes() == clean.substr(0, before + c.accepted));
        EXPECT_EQ(fake.Bytes().find("GRAND TOTAL POINTS:"), std::string::npos);
    }
}

TEST_F(PagedRecoveryTest, NoPrinterPortRepeatsTheHeaderWithTheNextPageNumber) {
    h.AddContacts("30m CW", 1);
    device->FailOpen(kPrinterUnavailable, 2);
    h.Print("W1AW", "yyy");
    EXPECT_EQ(h.AlertTexts(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(device->Bytes(), golden::Header(3, "30m CW") + golden::ContactLines("30m CW", 0, 1) +
                                   golden::Summary("30m CW", 1) + golden::Totals(4, 1));
}

// The mechanism alone, on units that fail as the test says.
class PrinterRecoveryTest : public ::testing::Test {
protected:
    PrinterRecoveryTest() {
        backend.SetFallback([this]() -> std::optional<Event> {
            const auto* box = dynamic_cast<const MessageBoxView*>(kit.TopModal());
            if (!box || answers.empty()) return std::nullopt;
            EXPECT_EQ(box->Title(), "Printer Alert:");
            alerts.push_back(box->Lines().empty() ? "" : box->Lines()[0]);
            const char answer = answers.front();
            answers.erase(0, 1);
            return Event::Char(static_cast<std::uint8_t>(answer));
        });
    }

    HeadlessBackend backend;
    Toolkit kit{backend, "Quorvex"};
    PrinterRecovery recovery{kit};
    std::string answers;
    std::vector<std::string> alerts;
};

TEST(AlertMessageTest, OwnTextsForThreeCodesOthersKeepThePrevious) {
    EXPECT_EQ(AlertMessage(25, ""), "PRINTER OFFLINE");
    EXPECT_EQ(AlertMessage(27, "PRINTER OFFLINE"), "PRINTER OUT OF PAPER");
    EXPECT_EQ(AlertMessage(24, ""), "DEVICE TIMEOUT");
    EXPECT_EQ(AlertMessage(57, "PRINTER OUT OF PAPER"), "PRINTER OUT OF PAPER");
    EXPECT_EQ(AlertMessage(68, ""), "");
    EXPECT_EQ(AlertMessage(kOutOfMemory, "DEVICE TIMEOUT"), "DEVICE TIMEOUT");
}

TEST(TrappedCodeTest, FailuresReachTheAlertWithTheirOwnCodes) {
    EXPECT_EQ(TrappedCode(PrinterError(kPrinterIoError, "")), kPrinterIoError);
    EXPECT_EQ(TrappedCode(RuntimeError(kIllegalFunctionCall, "Illegal function call")),
              kIllegalFunctionCall);
    EXPECT_EQ(TrappedCode(std::bad_alloc()), kOutOfMemory);
    EXPECT_EQ(TrappedCode(std::runtime_error("other")), kInternalError);
    EXPECT_EQ(TrappedCode(std::logic_error("a bug")), std::nullopt);
    EXPECT_EQ(TrappedCode(ReportAbandoned()), std::nullopt);
}

TEST_F(PrinterRecoveryTest, OffFailuresGoToTheCaller) {
    EXPECT_FALSE(recovery.On());
    EXPECT_THROW(recovery.Step([] { throw PrinterError(kPrinterOutOfPaper, ""); }), PrinterError);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PrinterRecoveryTest, YesRepeatsTheUnitWhateverFailed) {
    int runs = 0;
    answers = "yyy";
    {
        const PrinterRecovery::Scope on(recovery);
        recovery.Step([&] {
            switch (++runs) {
                case 1: throw PrinterError(kPrinterOutOfPaper, "");
                case 2: throw InvalidPropertyArrayIndex();
                case 3: throw std::bad_alloc();
            }
        });
        EXPECT_EQ(recovery.Message(), "PRINTER OUT OF PAPER");
    }
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(alerts, std::vector<std::string>(3, "PRINTER OUT OF PAPER"));
    EXPECT_FALSE(recovery.On());
    EXPECT_EQ(recovery.Message(), "");
}

TEST_F(PrinterRecoveryTest, AnAbandonedPrinterWaitEndsTheProgramWithoutAnAlert) {
    const PrinterRecovery::Scope on(recovery);
    answers = "y";
    EXPECT_THROW(recovery.Step([] { throw PrinterWaitAbandoned(); }), ReportAbandoned);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(kit.Ended());
}

TEST_F(PrinterRecoveryTest, NoAbandonsAndProgrammingErrorsAreNotTrapped) {
    const PrinterRecovery::Scope on(recovery);
    answers = "n";
    int runs = 0;
    EXPECT_THROW(recovery.Step([&] {
        ++runs;
        throw PrinterError(kPrinterTimeout, "");
    }),
                 ReportAbandoned);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(alerts, std::vector<std::string>{"DEVICE TIMEOUT"});
    EXPECT_THROW(recovery.Step([] { throw std::logic_error("a bug"); }), std::logic_error);
    // A step inside a step: No in the inner one ends both.
    answers = "n";
    EXPECT_THROW(
        recovery.Step([&] { recovery.Step([] { throw PrinterError(kPrinterDeviceFault, ""); }); }),
        ReportAbandoned);
    EXPECT_EQ(alerts.size(), 2u);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// A printer that lets a terminating signal arrive after a number of writes.
class SignalAfterWrites final : public PrinterDevice {
public:
    explicit SignalAfterWrites(int writes) : left_(writes) {}
    void SignalTo(HeadlessBackend& backend) { backend_ = &backend; }
    void Open() override { open_ = true; }
    bool IsOpen() const override { return open_; }
    void Write(std::string_view bytes) override {
        bytes_.append(bytes);
        if (--left_ == 0 && backend_) backend_->RequestQuit();
    }
    const std::string& Bytes() const { return bytes_; }

private:
    HeadlessBackend* backend_ = nullptr;
    int left_;
    bool open_ = false;
    std::string bytes_;
};

TEST(ReportQuit, ATerminatingSignalAbandonsTheReportBetweenStepsAndEndsTheProgram) {
    SignalAfterWrites device(20);
    ReportHarness h(device);
    device.SignalTo(h.backend);
    h.AddContacts("20m CW", 60);
    h.Print();
    EXPECT_TRUE(h.kit.Ended());
    // The 20th write is the 8th contact line after the page header's 12:
    // nothing is printed after that step.
    EXPECT_EQ(std::count(device.Bytes().begin(), device.Bytes().end(), '\n'), 10 + 8);
    EXPECT_EQ(device.Bytes().find("GRAND TOTAL POINTS:"), std::string::npos);
}

}  // namespace
}  // namespace qx
