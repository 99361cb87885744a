// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's two headings and its page counter. The counter is the text of
// `txtpage`: the number of the last page printed, "0" at start-up, never
// reset, so a second report goes on numbering. Each heading advances it and
// reads the date and time as it prints its date line.
//
// Recovery units: the page header is one step (a repeat advances the counter
// again and prints the whole header again); the totals heading is one step per
// printed line (a repeat prints only that line). Before either, the page
// printed so far is sent to a printer that keeps bytes back (PagedDevice), as
// a step of its own: a repeat sends from the first byte the printer did not
// take, and touches neither the counter nor the header.
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/printer/printer.h"
#include "platform/text/clock.h"
#include "report/printer_recovery.h"

namespace qx {

class PageLayout {
public:
    // `Text6` holds the station call sign; `List2`'s selected item names the
    // band/mode of the page.
    PageLayout(TextBox& txtpage, TextBox& Text6, ListBox& List2, LinePrinter& printer, Clock& clock,
               PrinterRecovery& recovery);

    // 10 lines: form feed, two empty lines, date/time/page, station, empty,
    // band/mode name, empty, column head, rule.
    void PrintPageHeader();
    // 7 lines: the first five of the page header, then two empty lines.
    void PrintTotalsHeading();

private:
    void SendPagePrinted();
    void AdvancePageCounter();
    // The five lines both headings begin with.
    void PrintFormFeed();
    void PrintEmptyLine();
    void PrintDateLine();
    void PrintStationLine();
    static constexpr void (PageLayout::*kHeadingTop[])() = {
        &PageLayout::PrintFormFeed, &PageLayout::PrintEmptyLine,   &PageLayout::PrintEmptyLine,
        &PageLayout::PrintDateLine, &PageLayout::PrintStationLine,
    };

    LinePrinter& printer_;
    Clock& clock_;
    PrinterRecovery& recovery_;
    TextBox& txtpage;
    TextBox& Text6;
    ListBox& List2;
};

}  // namespace qx
