// SPDX-License-Identifier: GPL-3.0-or-later
// The report's printed bytes and what it leaves in the controls, on a fake
// printer with a fixed clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/testing/fake_printer.h"
#include "report/report_lines.h"
#include "tests/report/report_fixture.h"

namespace qx {
namespace {

using testing::ReportHarness;
namespace golden = testing::golden;

class ReportTest : public ::testing::Test {
protected:
    FakePrinterDevice device;
    ReportHarness h{device};
};

// The first five lines of every heading, on page 1 for W1AW at the fake clock's time.
const std::string kTopOfPageOne =
    "\f\r\n"
    "\r\n"
    "\r\n"
    "Date: 06-27-2026 Time: 14:05:07                       Page  1\r\n"
    "Field Day Report for station W1AW\r\n";

TEST(ReportLinesTest, Texts) {
    EXPECT_EQ(NextPageCounter("0"), " 1");
    EXPECT_EQ(NextPageCounter(" 9"), " 10");
    EXPECT_EQ(NextPageCounter("no number"), " 1");
    EXPECT_EQ(NextPageCounter("  41 pages"), " 42");
    EXPECT_EQ(NextPageCounter(" 999999999999999"), " 1D+15");
    EXPECT_EQ(PageText(" 12  "), "Page  12");
    EXPECT_EQ(DateTimeText("06-27-2026", "14:05:07"), "Date: 06-27-2026 Time: 14:05:07");
    EXPECT_EQ(StationLine("W1AW"), "Field Day Report for station W1AW");
    EXPECT_EQ(ContactPrintText(std::string(65, 'x')), std::string(40, 'x'));
    EXPECT_EQ(ContactPrintText("short"), "short");
    EXPECT_EQ(ModeLabel("20m SSB"), "Stations worked in mode: 20m SSB");
    EXPECT_EQ(ModeCountText(12), "=  12");
    EXPECT_EQ(GrandTotalLine(0), "              GRAND TOTAL POINTS: 0");
    // Single precision counts print whole up to seven digits.
    EXPECT_EQ(GrandTotalLine(9999999), "              GRAND TOTAL POINTS: 9999999");
}

TEST_F(ReportTest, EmptyContactListPrintsAnEmptyLineAndTheTotalsPage) {
    h.Print();
    EXPECT_EQ(device.Bytes(), "\r\n" + kTopOfPageOne +
                                  "\r\n"
                                  "\r\n"
                                  "              GRAND TOTAL POINTS: 0\r\n"
                                  "\r\n"
                                  "                    BONUS POINTS:\r\n"
                                  "                                 -------------------\r\n"
                                  "\r\n"
                                  "             TOTAL POINTS SCORED:\r\n"
                                  "\f\r\n");
    EXPECT_EQ(h.txtpage.Text(), " 1");
    EXPECT_EQ(h.List2.ListIndex(), 43);
    EXPECT_EQ(h.List1.ListIndex(), -1);
}

TEST_F(ReportTest, OneContactPrintsItsPageSummaryAndTotals) {
    h.List1.AddItem(ReportHarness::Contact("W1XYZ", "20m SSB"));
    h.Print();
    EXPECT_EQ(device.Bytes(), kTopOfPageOne +
                                  "\r\n"
                                  "20m SSB\r\n"
                                  "\r\n"
                                  "Callsign  Exchange  Date and Time \r\n"
                                  "---------------------------------------------\r\n"
                                  "W1XYZ      3A CT     14:05:09 06-27-2026\r\n"
                                  "\r\n"
                                  "Stations worked in mode: 20m SSB       =  1\r\n"
                                  "                         Bonus Points: = \r\n"
                                  "                                         -----------\r\n"
                                  "                      Total this mode:\r\n" +
                                  golden::Totals(2, 1));
    EXPECT_EQ(h.txtpage.Text(), " 2");
    EXPECT_EQ(h.List2.ListIndex(), 43);
    EXPECT_EQ(h.List1.ListIndex(), 0);
}

TEST(ReportPagesTest, FortyContactLinesFillAPage) {
    struct Case {
        int contacts;
        int pages;  // band/mode pages; the totals page follows
    };
    for (const Case c : {Case{39, 1}, Case{40, 2}, Case{41, 2}, Case{80, 3}, Case{81, 3}}) {
        FakePrinterDevice fresh;
        ReportHarness run(fresh);
        run.AddContacts("40m CW", c.contacts);
        run.Print();
        int page = 1;
        std::string expected = golden::Section("40m CW", c.contacts, page);
        expected += golden::Totals(page, c.contacts);
        EXPECT_EQ(page, c.pages + 1) << c.contacts;
        EXPECT_EQ(fresh.Bytes(), expected) << c.contacts << " contacts";
    }
}

TEST_F(ReportTest, ContactLinesMatchTheBandModeNameExactly) {
    // Sorted by call sign: A1 (two names), B2 (short), C3 ("20M SSB"), D4 (none), E5.
    h.List1.AddItem(ReportHarness::Contact("A1", "20m SSB", "40m CW"));
    h.List1.AddItem("B2 20m SSB");
    h.List1.AddItem(ReportHarness::Contact("C3", "20M SSB"));
    h.List1.AddItem(ReportHarness::Contact("D4", "20 SSB"));
    h.List1.AddItem(ReportHarness::Contact("E5", "40m CW"));
    h.Print();
    const std::string a1 = ReportHarness::Contact("A1", "20m SSB", "40m CW").substr(0, 40) + "\r\n";
    const std::string e5 = ReportHarness::Contact("E5", "40m CW").substr(0, 40) + "\r\n";
    EXPECT_EQ(device.Bytes(), golden::Header(1, "40m CW") + a1 + e5 + golden::Summary("40m CW", 2) +
                                  golden::Header(2, "20m SSB") + a1 + "B2 20m SSB\r\n" +
                                  golden::Summary("20m SSB", 2) + golden::Totals(3, 4));
    EXPECT_EQ(h.List1.ListIndex(), 4);
}

TEST_F(ReportTest, SecondReportGoesOnNumberingPages) {
    h.AddContacts("2m DATA", 1);
    h.Print();
    device.ClearBytes();
    h.Print("K2ABC");
    EXPECT_EQ(device.Bytes(), golden::Header(3, "2m DATA", "K2ABC") +
                                  golden::ContactLines("2m DATA", 0, 1) +
                                  golden::Summary("2m DATA", 1) + golden::Totals(4, 1, "K2ABC"));
    EXPECT_EQ(h.txtpage.Text(), " 4");
}

TEST_F(ReportTest, CallSignIsUpperCasedInEveryHeading) {
    h.AddContacts("6m VOICE", 41);
    h.Print("w1\x81w");  // u with diaeresis
    EXPECT_EQ(h.Text6.Text(), "W1\x9AW");
    const std::string expected =
        golden::Header(1, "6m VOICE", "W1\x9AW") + golden::ContactLines("6m VOICE", 0, 40) +
        golden::Header(2, "6m VOICE", "W1\x9AW") + golden::ContactLines("6m VOICE", 40, 1) +
        golden::Summary("6m VOICE", 41) + golden::Totals(3, 41, "W1\x9AW");
    EXPECT_EQ(device.Bytes(), expected);
}

TEST_F(ReportTest, LongStationLineWrapsAtEightyColumns) {
    const std::string call(52, 'K');
    h.Print(call);
    const std::vector<std::string> lines = device.Lines();
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[5], "Field Day Report for station " + std::string(51, 'K'));
    EXPECT_EQ(lines[6], "K");
    EXPECT_EQ(lines[7], "");
}

TEST_F(ReportTest, AnswerOfSpacesIsACallSign) {
    h.Print("   ");
    EXPECT_EQ(h.Text6.Text(), "   ");
    EXPECT_EQ(device.Lines().at(5), "Field Day Report for station    ");
}

TEST_F(ReportTest, EmptyOrCancelledCallSignPrintsNothing) {
    h.AddContacts("20m CW", 3);
    h.Text6.SetText("OLD");
    h.backend.Press(Key::Enter);
    h.Answer("");  // no confirmation box may be shown
    EXPECT_EQ(h.Text6.Text(), "");

    h.backend.Type("W1AW").Press(Key::Escape);
    h.Answer("");
    EXPECT_EQ(h.Text6.Text(), "");
    EXPECT_EQ(device.OpenAttempts(), 0);
    EXPECT_EQ(device.Bytes(), "");
    EXPECT_EQ(h.txtpage.Text(), "0");
    EXPECT_EQ(h.List2.ListIndex(), -1);
}

TEST_F(ReportTest, NoToTheConfirmationPrintsNothingButKeepsTheCallSign) {
    h.AddContacts("20m CW", 3);
    h.Print("n0call", "n");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].title, "Report Processing:");
    EXPECT_EQ(h.boxes[0].text,
              "YOU ARE ABOUT TO PRINT THE FIELD DAY REPORT.\r\n"
              "BE SURE THAT YOUR PRINTER IS TURNED ON AND\r\n"
              "IS LOADED WITH PAPER.");
    EXPECT_EQ(h.Text6.Text(), "N0CALL");
    EXPECT_EQ(device.OpenAttempts(), 0);
    EXPECT_EQ(h.txtpage.Text(), "0");
    EXPECT_EQ(h.List1.ListIndex(), -1);
    EXPECT_EQ(h.List2.ListIndex(), -1);
}

TEST_F(ReportTest, InputBoxAsksForTheStationCallSign) {
    h.backend.SetFallback([&]() -> std::optional<Event> {
        std::string screen;
        for (int row = 0; row < kScreenRows; ++row) screen += h.backend.LastScreen().RowText(row);
        EXPECT_NE(screen.find("PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:"), std::string::npos);
        return Event::Of(Key::Escape);
    });
    h.report.ctlreports_Click();
    EXPECT_EQ(device.Bytes(), "");
}

// Reads the time one second later at every reading.
class TickingClock final : public Clock {
public:
    TimeOfDay Time() override { return {14, 0, seconds_++, 0}; }
    CalendarDate Date() override { return {2026, 6, 28}; }

private:
    int seconds_ = 0;
};

TEST(ReportClockTest, EveryHeadingReadsTheClock) {
    FakePrinterDevice device;
    ReportHarness h(device);
    TickingClock clock;
    FieldDayReport report(h.Controls(), h.List1.Source(), h.printer, clock);
    h.AddContacts("10m SSB", 40);
    h.backend.Type("W1AW\ry");
    report.ctlreports_Click();
    std::vector<std::string> dateLines;
    for (const std::string& line : device.Lines())
        if (line.rfind("Date: ", 0) == 0) dateLines.push_back(line.substr(0, 31));
    EXPECT_EQ(dateLines, (std::vector<std::string>{"Date: 06-28-2026 Time: 14:00:00",
                                                   "Date: 06-28-2026 Time: 14:00:01",
                                                   "Date: 06-28-2026 Time: 14:00:02"}));
}

TEST_F(ReportTest, CountsBeyondSixteenBits) {
    constexpr int kContacts = 100001;
    std::vector<std::string> lines;
    for (int i = 0; i < kContacts; ++i)
        lines.push_back(ReportHarness::Contact("K" + std::to_string(100000 + i), "15m DATA"));
    h.List1.AddItems(std::move(lines));
    h.Print();
    const std::vector<std::string> printed = device.Lines();
    // 2500 full pages, one more with the last line and the summary, the totals page.
    EXPECT_EQ(h.txtpage.Text(), " 2502");
    EXPECT_EQ(printed.at(printed.size() - 19), "Stations worked in mode: 15m DATA      =  100001");
    EXPECT_EQ(printed.at(printed.size() - 7), "              GRAND TOTAL POINTS: 100001");
    EXPECT_EQ(h.List1.ListIndex(), kContacts - 1);
}

}  // namespace
}  // namespace qx
