// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/fake_printer.h"

namespace qx {
namespace {

const std::string kCrLf = "\r\n";

class LinePrinterTest : public ::testing::Test {
protected:
    FakePrinterDevice device;
    LinePrinter printer{device};
};

TEST_F(LinePrinterTest, PrintLineSendsTheTextAndCrLf) {
    printer.PrintLine("Callsign  Exchange  Date and Time ");
    printer.PrintLine();
    printer.PrintLine("\x82\xA4\xFF");  // code page 850 bytes go as they are
    EXPECT_EQ(device.Bytes(), "Callsign  Exchange  Date and Time \r\n\r\n\x82\xA4\xFF\r\n");
    EXPECT_EQ(printer.Column(), 1);
    EXPECT_EQ(device.WriteAttempts(), 3);
}

TEST_F(LinePrinterTest, StationsWorkedLineTabsToColumn40) {
    printer.Print("Stations worked in mode: 20m SSB");
    EXPECT_EQ(printer.Column(), 33);
    printer.Tab(40);
    EXPECT_EQ(printer.Column(), 40);
    printer.PrintLine("= " + std::string(" 12"));
    const std::string line = device.Lines().at(0);
    EXPECT_EQ(line, "Stations worked in mode: 20m SSB       =  12");
    EXPECT_EQ(line.find('='), 39u);    // column 40
    EXPECT_EQ(line.substr(42), "12");  // columns 43 and 44
    EXPECT_EQ(device.Bytes(), line + kCrLf);
}

TEST_F(LinePrinterTest, TabRules) {
    struct Case {
        int printed;  // printable bytes on the line before the tab
        int tab;
        std::string sent;  // what the tab sends
        int column;
    };
    const Case cases[] = {
        {0, 1, "", 1},
        {0, 40, std::string(39, ' '), 40},
        {4, 5, "", 5},              // at the column: nothing
        {9, 5, kCrLf + "    ", 5},  // beyond it: new line, n - 1 spaces
        {9, 1, kCrLf, 1},
        {54, 55, "", 55},
        {0, 0, "", 1},  // below 1 counts as 1
        {3, -7, kCrLf, 1},
        {0, 81, "", 1},  // beyond the width it wraps round
        {0, 85, "    ", 5},
        {78, 80, " ", 80},
        {79, 80, "", 80},
    };
    for (const Case& c : cases) {
        FakePrinterDevice device;
        LinePrinter printer(device);
        printer.Print(std::string(c.printed, 'x'));
        const std::size_t before = device.Bytes().size();
        printer.Tab(c.tab);
        EXPECT_EQ(device.Bytes().substr(before), c.sent)
            << "after " << c.printed << ", Tab(" << c.tab << ")";
        EXPECT_EQ(printer.Column(), c.column) << "after " << c.printed << ", Tab(" << c.tab << ")";
    }
}

TEST_F(LinePrinterTest, LineEndIsInsertedAfterThe80thColumn) {
    const std::string text = std::string(80, 'a') + "bcdef";
    printer.PrintLine(text);
    EXPECT_EQ(device.Bytes(), std::string(80, 'a') + kCrLf + "bcdef" + kCrLf);
    EXPECT_EQ(device.WriteAttempts(), 1);

    device.ClearBytes();
    printer.Print(std::string(80, 'x'));  // the line end follows the 80th byte at once
    EXPECT_EQ(printer.Column(), 1);
    printer.PrintLine();
    EXPECT_EQ(device.Bytes(), std::string(80, 'x') + kCrLf + kCrLf);

    device.ClearBytes();
    printer.PrintLine(std::string(170, 'y'));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{std::string(80, 'y'), std::string(80, 'y'),
                                                        std::string(10, 'y')}));
}

TEST_F(LinePrinterTest, TextThatDoesNotFitTheRestOfTheLineStartsANewOne) {
    printer.Print(std::string(50, 'a'));
    printer.PrintLine(std::string(31, 'b'));
    EXPECT_EQ(device.Bytes(), std::string(50, 'a') + kCrLf + std::string(31, 'b') + kCrLf);

    device.ClearBytes();
    printer.Print(std::string(50, 'a'));
    printer.Print(std::string(30, 'b'));  // fits exactly, then the inserted line end
    EXPECT_EQ(device.Bytes(), std::string(50, 'a') + std::string(30, 'b') + kCrLf);

    device.ClearBytes();
    printer.Tab(40);
    printer.Print(std::string(100, 'c'));  // longer than a line: new line, then wrapped
    EXPECT_EQ(device.Bytes(),
              std::string(39, ' ') + kCrLf + std::string(80, 'c') + kCrLf + std::string(20, 'c'));
    EXPECT_EQ(printer.Column(), 21);
}

TEST_F(LinePrinterTest, ControlBytesTakeNoColumn) {
    printer.Print(std::string(40, 'a'));
    const std::string text =
        "\x1b"
        "E" +
        std::string(38, 'b') +
        "\x0f"
        "c";  // 40 printable
    printer.Print(text);
    EXPECT_EQ(device.Bytes(), std::string(40, 'a') + text + kCrLf);

    device.ClearBytes();
    printer.Print("\a\b\t");
    EXPECT_EQ(printer.Column(), 1);
    printer.Print("ab\x1b");
    EXPECT_EQ(printer.Column(), 3);
}

TEST_F(LinePrinterTest, FormFeedIsByte12OnALineOfItsOwn) {
    printer.FormFeed();
    EXPECT_EQ(device.Bytes(), "\x0C\r\n");
    printer.PrintLine();
    printer.Print("Date: ");
    printer.FormFeed();  // after an unfinished line it follows directly
    EXPECT_EQ(device.Bytes(), "\x0C\r\n\r\nDate: \x0C\r\n");
    EXPECT_EQ(printer.Column(), 1);
}

TEST_F(LinePrinterTest, OpensOnTheFirstOperationAndRetriesUntilItSucceeds) {
    device.FailOpen(kPrinterUnavailable, 2);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            printer.FormFeed();
            FAIL() << "attempt " << attempt << " should fail";
        } catch (const PrinterError& error) {
            EXPECT_EQ(error.Code(), 68);
        }
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(printer.Column(), 1);
    }
    printer.FormFeed();
    printer.PrintLine("x");
    EXPECT_EQ(device.OpenAttempts(), 3);  // opened once, then it stays open
    EXPECT_EQ(device.Bytes(), "\x0C\r\nx\r\n");
}

TEST_F(LinePrinterTest, EveryOperationTriesToOpenAMissingPrinter) {
    device.FailEveryOpen(kPrinterUnavailable);
    EXPECT_THROW(printer.Print("Stations worked in mode: "), PrinterError);
    EXPECT_THROW(printer.Tab(40), PrinterError);
    EXPECT_THROW(printer.PrintLine(), PrinterError);
    EXPECT_EQ(device.OpenAttempts(), 3);
    EXPECT_EQ(device.WriteAttempts(), 0);
}

TEST_F(LinePrinterTest, WriteFailuresCarryTheirCodes) {
    for (int code : {24, 25, 27, 57}) {
        device.FailAtWrite(1, code);
        try {
            printer.PrintLine("CQ FD");
            ADD_FAILURE() << "code " << code << " not raised";
        } catch (const PrinterError& error) {
            EXPECT_EQ(error.Code(), code);
            EXPECT_FALSE(error.Reason().empty());
            EXPECT_NE(std::string(error.what()).find(std::to_string(code)), std::string::npos);
        }
    }
    EXPECT_TRUE(device.Bytes().empty());
}

TEST_F(LinePrinterTest, FailedTabIsRepeatedFromTheLabelsEnd) {
    printer.Print("Stations worked in mode: 20m SSB");
    device.FailAtWrite(1, kPrinterOutOfPaper);
    EXPECT_THROW(printer.Tab(40), PrinterError);
    EXPECT_EQ(printer.Column(), 33);
    printer.Tab(40);
    printer.PrintLine("=  12");
    EXPECT_EQ(device.Bytes(), "Stations worked in mode: 20m SSB       =  12\r\n");
}

TEST_F(LinePrinterTest, ColumnAfterAFailureCountsWhatTheDeviceTook) {
    struct Case {
        std::size_t accepted;
        int column;
    };
    // 80 a's, the inserted 13 10, "bcdef", 13 10.
    for (const Case c : {Case{0, 1}, Case{10, 11}, Case{80, 81}, Case{81, 1}, Case{82, 1},
                         Case{84, 3}, Case{87, 6}}) {
        FakePrinterDevice device;
        LinePrinter printer(device);
        device.FailAtWrite(1, kPrinterDeviceFault, c.accepted);
        EXPECT_THROW(printer.PrintLine(std::string(80, 'a') + "bcdef"), PrinterError);
        EXPECT_EQ(device.Bytes().size(), c.accepted);
        EXPECT_EQ(printer.Column(), c.column) << "after " << c.accepted << " bytes";
    }
}

TEST_F(LinePrinterTest, FullLineCutFromItsLineEndEndsBeforeTheNextText) {
    device.FailAtWrite(1, kPrinterTimeout, 80);
    EXPECT_THROW(printer.Print(std::string(80, 'a')), PrinterError);
    printer.Print("\x1b");
    printer.PrintLine("b");
    EXPECT_EQ(device.Bytes(), std::string(80, 'a') + "\x1b" + kCrLf + "b" + kCrLf);
}

TEST_F(LinePrinterTest, RepeatedStepSendsItsTextAgainFromTheStart) {
    printer.PrintLine("first");
    device.FailAtWrite(1, kPrinterOutOfPaper, 4);
    device.FailAtWrite(2, kPrinterTimeout);
    EXPECT_THROW(printer.PrintLine("W1AW      3A"), PrinterError);
    EXPECT_EQ(printer.Column(), 5);
    EXPECT_THROW(printer.PrintLine("W1AW      3A"), PrinterError);
    printer.PrintLine("W1AW      3A");
    printer.PrintLine("next");
    EXPECT_EQ(device.Bytes(), "first\r\nW1AWW1AW      3A\r\nnext\r\n");
    EXPECT_EQ(device.WriteAttempts(), 5);
}

TEST(FakePrinterDeviceTest, PlansFailuresByWriteNumber) {
    FakePrinterDevice device;
    EXPECT_THROW(device.Write("x"), std::logic_error);
    device.Open();
    device.FailNextWrites(2, 25);
    device.FailAtWrite(4, 27);
    std::string codes;
    for (int n = 1; n <= 5; ++n) {
        try {
            device.Write(std::to_string(n));
            codes += "ok ";
        } catch (const PrinterError& error) {
            codes += std::to_string(error.Code()) + " ";
        }
    }
    EXPECT_EQ(codes, "25 25 ok 27 ok ");
    EXPECT_EQ(device.Bytes(), "35");
    EXPECT_EQ(device.WriteAttempts(), 5);

    device.FailNextWrites(1, 57);
    device.ClearFailures();
    EXPECT_NO_THROW(device.Write("\r\nlast"));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"35", "last"}));
}

}  // namespace
}  // namespace qx
