// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Field Day report, printed from the menu item `ctlreports`. It asks for
// the station call sign (kept upper-cased in `Text6`) and for confirmation,
// then makes one pass over the contacts (in the contact list's order) per
// band/mode of `List2`, in table order: every contact line that holds
// the band/mode name (case-sensitive) prints its first 40 characters and
// scores one point. Each band/mode with contacts gets pages of its own, at
// most 40 contact lines a page, and a summary with its count; a totals page
// with the grand total ends the report.
//
// Once the confirmation is answered every printed step runs under printer
// recovery: a failure shows the "Printer Alert:" box, Yes repeats the step and
// No abandons the report where it stands. A printer that prints documents
// gets the report as one, titled with the call sign and ended when the report
// ends or is abandoned. The report keeps nothing between
// runs but what the controls hold: the call sign, the page counter and the
// selections the passes left (List2 on the last band/mode, List1 on the
// line where the last pass stood, scrolled as if each pass had selected
// every line in turn).
//
// Counts are single precision and indexes int, so a report over some hundred
// thousand contacts counts exactly.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms/item_source.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/window.h"
#include "platform/printer/printer.h"
#include "platform/text/clock.h"
#include "report/page_layout.h"
#include "report/printer_recovery.h"

namespace qx {

// The controls the report uses; the boxes are shown through the form's toolkit.
struct ReportControls {
    Window& form;
    ListBox& List1;
    ListBox& List2;
    TextBox& Text6;
    TextBox& txtpage;
};

class FieldDayReport {
public:
    // `contacts`: the contact lines in List1's order (the contact store), which
    // must not change while the report runs.
    FieldDayReport(const ReportControls& controls, const ItemSource& contacts, LinePrinter& printer,
                   Clock& clock);
    FieldDayReport(const FieldDayReport&) = delete;
    FieldDayReport& operator=(const FieldDayReport&) = delete;

    void ctlreports_Click();
    void PrintPageHeader() { pages_.PrintPageHeader(); }
    void PrintTotalsHeading() { pages_.PrintTotalsHeading(); }

private:
    void PrintReport();
    // Selects the contact list's line `index` as the pass over every line would.
    void StandOn(int index, bool passStart);
    void PrintModeSummary(const std::string& bandMode, float modeCount);
    void PrintTotalsBlock(float grandTotal);
    // Each line its own step.
    template <std::size_t N>
    void PrintLines(const std::array<std::string_view, N>& lines);

    Toolkit& kit_;
    LinePrinter& printer_;
    PrinterRecovery recovery_;
    PageLayout pages_;
    const ItemSource& contacts_;
    ListBox& List1;
    ListBox& List2;
    TextBox& Text6;
};

}  // namespace qx
