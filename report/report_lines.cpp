// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_lines.h"

#include "platform/text/text.h"

namespace qx {

std::string NextPageCounter(std::string_view counter) {
    return DoubleToText(TextToNumber(counter) + 1.0);
}

std::string DateTimeText(std::string_view date, std::string_view time) {
    std::string text = "Date: ";
    text.append(date).append(" Time: ").append(time);
    return text;
}

std::string PageText(std::string_view counter) {
    return "Page " + std::string(TrimTrailingSpaces(counter));
}

std::string StationLine(std::string_view callSign) {
    return "Field Day Report for station " + std::string(callSign);
}

std::string_view ContactPrintText(std::string_view contactLine) {
    return LeftOf(contactLine, kContactPrintWidth);
}

std::string ModeLabel(std::string_view bandMode) {
    return "Stations worked in mode: " + std::string(bandMode);
}

std::string ModeCountText(float count) { return "= " + SingleToText(count); }

std::string GrandTotalLine(float grandTotal) {
    return "              GRAND TOTAL POINTS:" + SingleToText(grandTotal);
}

}  // namespace qx
