// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report on a window of the controls it uses, headless: the call sign is typed
// into the input box, every message box (the confirmation, then the alerts)
// is answered from a string of 'y' and 'n' and recorded. A box with no answer
// left ends the test with ScriptRanDry. Also the expected bytes of report
// pages, written out independently of the report's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/forms/list_box.h"
#include "platform/forms/modal_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"
#include "platform/printer/printer.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/headless_backend.h"
#include "report/field_day_report.h"

namespace qx::testing {

// The controls the report reads and writes, with the main window's settings.
inline WindowDef ReportWindow() {
    // clang-format off
    return WindowDef{
        .name = "Report",
        .controls = {
            {.index = 1, .name = "List1",   .kind = ControlKind::ListBox, .top = 11, .height = 11, .width = 72, .tabIndex = 0, .sorted = true},
            {.index = 2, .name = "List2",   .kind = ControlKind::ListBox, .top = 9,  .height = 13, .width = 21, .tabIndex = 1, .shown = false},
            {.index = 3, .name = "txtpage", .kind = ControlKind::TextBox, .top = 8,  .height = 1,  .width = 12, .tabIndex = 2, .shown = false, .caption = "0", .borderStyle = 1, .tabStop = false},
            {.index = 4, .name = "Text6",   .kind = ControlKind::TextBox, .top = 9,  .height = 1,  .width = 12, .tabIndex = 3, .shown = false, .caption = "Text6", .borderStyle = 1, .tabStop = false},
        },
    };
    // clang-format on
}

struct BoxSeen {
    std::string title;
    std::string text;  // the lines joined by CR LF
};

class ReportHarness {
public:
    explicit ReportHarness(PrinterDevice& device) : printer(device) {
        for (const std::string& name : BandModeTable()) List2.AddItem(name);
        backend.SetFallback([this]() -> std::optional<Event> { return AnswerBox(); });
    }

    // Runs the report: `callSign` and Enter into the input box, then the
    // message boxes answered from `answers`.
    void Print(std::string_view callSign = "W1AW", std::string_view answers = "y") {
        backend.Type(callSign).Press(Key::Enter);
        Answer(answers);
    }
    // Runs the report with the input box answered by the script already pushed.
    void Answer(std::string_view answers) {
        answers_ = answers;
        boxes.clear();
        report.ctlreports_Click();
        EXPECT_TRUE(answers_.empty()) << "answers left over: " << answers_;
    }

    // The alerts among the boxes seen in the last run.
    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> texts;
        for (const BoxSeen& box : boxes)
            if (box.title == "Printer Alert:") texts.push_back(box.text);
        return texts;
    }

    void AddContacts(std::string_view bandMode, int count, std::string_view exchange = "3A CT") {
        for (int i = 0; i < count; ++i)
            List1.AddItem(Contact("K" + std::to_string(1000 + i), bandMode, exchange));
    }
    static std::string Contact(std::string_view call, std::string_view bandMode,
                               std::string_view exchange = "3A CT") {
        return ContactLine(call, exchange, "14:05:09 06-27-2026", bandMode, "Y");
    }

    // Runs once when an alert is shown, before it is answered.
    std::function<void()> onAlert;

    HeadlessBackend backend;
    Toolkit kit{backend, "Quorvex"};
    Window& form = kit.Create(ReportWindow());
    FakeClock clock;
    ListBox& List1 = form.Get<ListBox>("List1");
    ListBox& List2 = form.Get<ListBox>("List2");
    TextBox& Text6 = form.Get<TextBox>("Text6");
    TextBox& txtpage = form.Get<TextBox>("txtpage");
    std::vector<BoxSeen> boxes;
    LinePrinter printer;
    ReportControls Controls() { return {form, List1, List2, Text6, txtpage}; }
    FieldDayReport report{Controls(), List1.Source(), printer, clock};

private:
    std::optional<Event> AnswerBox() {
        const auto* box = dynamic_cast<const MessageBoxView*>(kit.TopModal());
        if (!box || answers_.empty()) return std::nullopt;
        BoxSeen seen{box->Title(), ""};
        for (std::size_t i = 0; i < box->Lines().size(); ++i)
            seen.text += (i ? "\r\n" : "") + box->Lines()[i];
        boxes.push_back(seen);
        if (seen.title == "Printer Alert:" && onAlert) onAlert();
        const char answer = answers_.front();
        answers_.erase(0, 1);
        return Event::Char(static_cast<std::uint8_t>(answer));
    }

    std::string answers_;
};

// Expected bytes, with the fake clock's date and time and the call sign W1AW.
namespace golden {

inline const std::string kDateLine = "Date: 06-27-2026 Time: 14:05:07" + std::string(23, ' ');

inline std::string Top(int page, std::string_view call = "W1AW") {
    return "\f\r\n\r\n\r\n" + kDateLine + "Page  " + std::to_string(page) + "\r\n" +
           "Field Day Report for station " + std::string(call) + "\r\n";
}

inline std::string Header(int page, std::string_view bandMode, std::string_view call = "W1AW") {
    return Top(page, call) + "\r\n" + std::string(bandMode) + "\r\n\r\n" +
           "Callsign  Exchange  Date and Time \r\n" + std::string(45, '-') + "\r\n";
}

inline std::string ContactLines(std::string_view bandMode, int from, int count,
                                std::string_view exchange = "3A CT") {
    std::string bytes;
    for (int i = from; i < from + count; ++i)
        bytes += ReportHarness::Contact("K" + std::to_string(1000 + i), bandMode, exchange)
                     .substr(0, 40) +
                 "\r\n";
    return bytes;
}

inline std::string Summary(std::string_view bandMode, int count) {
    const std::string label = "Stations worked in mode: " + std::string(bandMode);
    return "\r\n" + label + std::string(39 - label.size(), ' ') + "=  " + std::to_string(count) +
           "\r\n" + std::string(25, ' ') + "Bonus Points: = \r\n" + std::string(41, ' ') +
           std::string(11, '-') + "\r\n" + std::string(22, ' ') + "Total this mode:\r\n";
}

// The empty line before the totals page, the totals page and its closing form feed.
inline std::string Totals(int page, int grandTotal, std::string_view call = "W1AW") {
    return "\r\n" + Top(page, call) + "\r\n\r\n" + std::string(14, ' ') +
           "GRAND TOTAL POINTS: " + std::to_string(grandTotal) + "\r\n\r\n" + std::string(20, ' ') +
           "BONUS POINTS:\r\n" + std::string(33, ' ') + std::string(19, '-') + "\r\n\r\n" +
           std::string(13, ' ') + "TOTAL POINTS SCORED:\r\n\f\r\n";
}

// One band/mode of `count` contacts from K1000 on, starting at `page`.
inline std::string Section(std::string_view bandMode, int count, int& page) {
    std::string bytes = Header(page++, bandMode);
    for (int done = 0; done < count;) {
        const int onPage = std::min(40, count - done);
        bytes += ContactLines(bandMode, done, onPage);
        done += onPage;
        if (onPage == 40) bytes += Header(page++, bandMode);
    }
    return bytes + Summary(bandMode, count);
}

}  // namespace golden
}  // namespace qx::testing
