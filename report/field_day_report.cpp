// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/field_day_report.h"

#include "platform/text/cp850.h"
#include "platform/text/text.h"
#include "report/band_mode_contacts.h"
#include "report/report_lines.h"

namespace qx {
namespace {

constexpr const char* kCallSignPrompt = "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:";
constexpr const char* kConfirmTitle = "Report Processing:";
constexpr const char* kConfirmText =
    "YOU ARE ABOUT TO PRINT THE FIELD DAY REPORT.\r\n"
    "BE SURE THAT YOUR PRINTER IS TURNED ON AND\r\n"
    "IS LOADED WITH PAPER.";

// The page header takes the first 10 lines of a page; 40 contact lines fill it.
constexpr float kHeaderLines = 10;
constexpr float kFullPage = 50;

}  // namespace

FieldDayReport::FieldDayReport(const ReportControls& c, const ItemSource& contacts,
                               LinePrinter& printer, Clock& clock)
    : kit_(c.form.Kit()),
      printer_(printer),
      recovery_(kit_),
      pages_(c.txtpage, c.Text6, c.List2, printer, clock, recovery_),
      contacts_(contacts),
      List1(c.List1),
      List2(c.List2),
      Text6(c.Text6) {}

void FieldDayReport::StandOn(int index, bool passStart) {
    // A pass begins at the first line and goes down, so List1 scrolls as
    // though it had selected every line on the way.
    if (passStart) List1.SetListIndex(0);
    List1.SetListIndex(index);
}

void FieldDayReport::ctlreports_Click() {
    Text6.SetText(UpperCase850(kit_.InputBox(kCallSignPrompt)));
    if (Text6.Text().empty()) return;
    const Answer answer = kit_.MessageBox(kConfirmText, Buttons::YesNo, kConfirmTitle);
    const PrinterRecovery::Scope recovery(recovery_);
    if (answer != Answer::Yes) return;
    // One document per report, titled with the call sign; an abandoned report
    // ends it with the scope, so that what was sent is printed.
    const PrinterDocument document(printer_, Cp850ToUtf8(Text6.Text()));
    try {
        PrintReport();
        recovery_.Step([&] { printer_.EndDocument(); });
    } catch (const ReportAbandoned&) {
        // What was printed stays on the paper; nothing more is sent.
    }
}

void FieldDayReport::PrintReport() {
    float modeCount = 0;
    float grandTotal = 0;
    const int bandModes = List2.ListCount();
    const BandModeContacts byBandMode(contacts_, List2.Source());
    for (int i = 0; i < bandModes; ++i) {
        recovery_.Step([&] { List2.SetListIndex(i); });
        const std::string bandMode(List2.Text());
        bool sectionStarted = false;
        bool modeHasContacts = false;
        float linesOnPage = kHeaderLines;
        const int contacts = contacts_.Count();
        const std::vector<int>& holding = byBandMode.Holding(i);
        for (std::size_t next = 0; next < holding.size(); ++next) {
            const int j = holding[next];
            if (next + kPrefetchAhead < holding.size())
                PrefetchText(contacts_.Item(holding[next + kPrefetchAhead]));
            // The selection is where the pass stands while the line prints
            // (and a printer alert shows over it).
            StandOn(j, next == 0);
            const std::string_view contactLine = contacts_.Item(j);
            modeHasContacts = true;
            if (!sectionStarted) {
                PrintPageHeader();
                sectionStarted = true;
            }
            recovery_.Step([&] { printer_.PrintLine(ContactPrintText(contactLine)); });
            ++modeCount;
            ++grandTotal;
            ++linesOnPage;
            if (linesOnPage == kFullPage) {
                linesOnPage = kHeaderLines;
                PrintPageHeader();
            }
        }
        if (contacts > 0) StandOn(contacts - 1, holding.empty());
        if (modeHasContacts) {
            PrintModeSummary(bandMode, modeCount);
            modeCount = 0;
        }
    }
    recovery_.Step([&] { printer_.PrintLine(); });
    PrintTotalsHeading();
    PrintTotalsBlock(grandTotal);
}

void FieldDayReport::PrintModeSummary(const std::string& bandMode, float modeCount) {
    recovery_.Step([&] { printer_.PrintLine(); });
    recovery_.Step([&] { printer_.Print(ModeLabel(bandMode)); });
    recovery_.Step([&] {
        printer_.Tab(kModeCountColumn);
        printer_.PrintLine(ModeCountText(modeCount));
    });
    PrintLines(kModeSummaryTail);
}

void FieldDayReport::PrintTotalsBlock(float grandTotal) {
    recovery_.Step([&] { printer_.PrintLine(GrandTotalLine(grandTotal)); });
    PrintLines(kTotalsTail);
    recovery_.Step([&] { printer_.FormFeed(); });
}

template <std::size_t N>
void FieldDayReport::PrintLines(const std::array<std::string_view, N>& lines) {
    for (const std::string_view line : lines) recovery_.Step([&] { printer_.PrintLine(line); });
}

}  // namespace qx
