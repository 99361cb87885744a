// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/page_layout.h"

#include "report/report_lines.h"

namespace qx {

PageLayout::PageLayout(TextBox& txtpage, TextBox& Text6, ListBox& List2, LinePrinter& printer,
                       Clock& clock, PrinterRecovery& recovery)
    : printer_(printer),
      clock_(clock),
      recovery_(recovery),
      txtpage(txtpage),
      Text6(Text6),
      List2(List2) {}

void PageLayout::PrintPageHeader() {
    SendPagePrinted();
    recovery_.Step([this] {
        AdvancePageCounter();
        for (const auto line : kHeadingTop) (this->*line)();
        printer_.PrintLine();
        printer_.PrintLine(List2.Text());
        printer_.PrintLine();
        printer_.PrintLine(kColumnHead);
        printer_.PrintLine(kHeaderRule);
    });
}

void PageLayout::PrintTotalsHeading() {
    SendPagePrinted();
    recovery_.Step([this] { AdvancePageCounter(); });
    for (const auto line : kHeadingTop) recovery_.Step([this, line] { (this->*line)(); });
    recovery_.Step([this] { PrintEmptyLine(); });
    recovery_.Step([this] { PrintEmptyLine(); });
}

void PageLayout::SendPagePrinted() {
    recovery_.Step([this] { printer_.Flush(); });
}

void PageLayout::AdvancePageCounter() { txtpage.SetText(NextPageCounter(txtpage.Text())); }

void PageLayout::PrintFormFeed() { printer_.FormFeed(); }

void PageLayout::PrintEmptyLine() { printer_.PrintLine(); }

void PageLayout::PrintDateLine() {
    // The date is read before the time, as the line shows them.
    const std::string date = DateText(clock_.Date());
    const std::string time = TimeText(clock_.Time());
    printer_.Print(DateTimeText(date, time));
    printer_.Tab(kPageColumn);
    printer_.PrintLine(PageText(txtpage.Text()));
}

void PageLayout::PrintStationLine() { printer_.PrintLine(StationLine(Text6.Text())); }

}  // namespace qx
