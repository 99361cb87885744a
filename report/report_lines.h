// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the Field Day report prints, line by line: the page headings, the
// contact lines, the mode summary and the totals block. Pure functions and
// constants; the report procedure sends them through the line printer.
#include <array>
#include <string>
#include <string_view>

namespace qx {

// A contact prints as its first 40 characters: call sign, exchange, stamp.
inline constexpr std::size_t kContactPrintWidth = 40;
// The column "Page " starts at in the date line of a heading.
inline constexpr int kPageColumn = 55;
// The column of the "=" in the "Stations worked in mode: " line.
inline constexpr int kModeCountColumn = 40;

inline constexpr std::string_view kColumnHead = "Callsign  Exchange  Date and Time ";
inline constexpr std::string_view kHeaderRule = "---------------------------------------------";

// The page counter's text after one more page: its number value plus one,
// as double-precision number text (" 1" after "0").
std::string NextPageCounter(std::string_view counter);

// The date line of a heading before the tab: "Date: " date " Time: " time.
std::string DateTimeText(std::string_view date, std::string_view time);
// The date line after the tab: "Page " and the counter without its trailing
// spaces (its leading space stays: "Page  1").
std::string PageText(std::string_view counter);
std::string StationLine(std::string_view callSign);

// The first 40 characters of a contact line, or all of a shorter one.
std::string_view ContactPrintText(std::string_view contactLine);

// The two halves of the mode summary's second line: the label with the
// band/mode name, and, after the tab to column 40, "= " and the count.
std::string ModeLabel(std::string_view bandMode);
std::string ModeCountText(float count);
// The mode summary: an empty line, the "Stations worked in mode: " line, then
// these three lines.
inline constexpr std::array<std::string_view, 3> kModeSummaryTail = {
    "                         Bonus Points: = ",
    "                                         -----------",
    "                      Total this mode:",
};

// The totals block: the grand total line, these five lines, a form feed line.
std::string GrandTotalLine(float grandTotal);
inline constexpr std::array<std::string_view, 5> kTotalsTail = {
    "", "                    BONUS POINTS:", "                                 -------------------",
    "", "             TOTAL POINTS SCORED:",
};

}  // namespace qx
