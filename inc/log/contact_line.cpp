#include "log/contact_line.h"

namespace qx {
namespace {

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}

}  // namespace

std::string_view CutCallSign(std::string_view callSign) { return callSign.substr(0, kCallSignCut); }
std::string_view CutExchange(std::string_view exchange) { return exchange.substr(0, kExchangeCut); }
std::string_view CutBandMode(std::string_view bandMode) { return bandMode.substr(0, kBandModeCut); }

std::string ContactLine(std::string_view callSign, std::string_view exchange,
                        std::string_view stamp, std::string_view bandMode, std::string_view qsl) {
    std::string line;
    line.reserve(kCallSignWidth + kExchangeWidth + stamp.size() + 2 + kBandModeWidth + 4 +
                 qsl.size());
    AppendPadded(line, CutCallSign(callSign), kCallSignWidth);
    AppendPadded(line, CutExchange(exchange), kExchangeWidth);
    line += stamp;
    line += "  ";
    AppendPadded(line, CutBandMode(bandMode), kBandModeWidth);
    line += "    ";
    line += qsl;
    return line;
}

std::string LogEntry(std::string_view line) {
    std::string entry;
    entry.reserve(line.size() + 4);
    entry += '"';
    entry += line;
    entry += "\"\r\n";
    return entry;
}

}  // namespace qx
