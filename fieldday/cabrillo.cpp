// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "fieldday/operators.h"
#include "fieldday/parallel_parts.h"
#include "fieldday/writers.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view CabrilloMode(FieldDayMode mode) {
    switch (mode) {
        case FieldDayMode::cw: return "CW";
        case FieldDayMode::digital: return "DG";
        case FieldDayMode::phone: return "PH";
    }
    return "";
}

// Class letters A and B are set up in the field, C is mobile, D to F are
// home and emergency operations centre stations.
std::string_view CategoryStation(const std::string& fieldDayClass) {
    switch (fieldDayClass.back()) {
        case 'A':
        case 'B': return "PORTABLE";
        case 'C': return "MOBILE";
        default: return "FIXED";
    }
}

// The class's transmitter count is digits without a leading zero, of any
// length.
std::string_view CategoryTransmitter(const std::string& fieldDayClass) {
    const std::string_view transmitters =
        std::string_view(fieldDayClass).substr(0, fieldDayClass.size() - 1);
    return transmitters == "1" ? "ONE" : transmitters == "2" ? "TWO" : "UNLIMITED";
}

std::string_view CategoryPower(const FieldDayRules& rules, const Station& station) {
    switch (PowerTierOf(rules, station.powerWatts)) {
        case PowerTier::qrp: return "QRP";
        case PowerTier::low: return "LOW";
        case PowerTier::high: return "HIGH";
    }
    return "HIGH";
}

// Appends `text` to `line` in a field of `width`, padded with spaces.
void AddField(std::string& line, std::string_view text, std::size_t width, bool right = false) {
    const std::size_t fill = text.size() < width ? width - text.size() : 0;
    if (right) line.append(fill, ' ');
    line += text;
    if (!right) line.append(fill, ' ');
}

// One QSO line, without its line end, appended to `log`.
void AddQsoLine(std::string& log, const Contact& contact, const FieldDayRules& rules,
                const Station& station, std::string_view sentCall, std::string& callKey) {
    // Only contacts that count and dupes are written: both have a class and
    // a section.
    const Exchange& received = *contact.received;
    log += "QSO: ";
    AddField(log, rules.bands[contact.band].cabrilloFrequency, 5, true);
    log += ' ';
    log += CabrilloMode(contact.mode);
    log += ' ';
    AppendUtcText(log, contact.utc, "Y-m-d HM");
    log += ' ';
    AddField(log, sentCall, 13);
    log += ' ';
    AddField(log, station.fieldDayClass, 3);
    log += ' ';
    AddField(log, station.section, 3);
    log += ' ';
    AddField(log, CallKeyInto(callKey, contact.logged.Call()), 13);
    log += ' ';
    AddField(log, received.FieldDayClass(), 3);
    log += ' ';
    log += received.Section();
    while (log.back() == ' ') log.pop_back();
}

}  // namespace

std::string CabrilloLog(const FieldDayEntry& entry, const Station& station, const Score& score,
                        const Program& program, std::string_view call) {
    std::string log;
    WriteCabrilloLog(
        entry, station, score, program, [&](std::string_view bytes) { log += bytes; }, call);
    return log;
}

void WriteCabrilloLog(const FieldDayEntry& entry, const Station& station, const Score& score,
                      const Program& program, const ByteSink& sink, std::string_view call) {
    const FieldDayRules& rules = *entry.rules;
    const std::string clubCall = UpperCase850(station.call);
    const std::string logCall = call.empty() ? clubCall : std::string(call);
    std::string log;
    auto tag = [&](std::string_view name, std::string_view value) {
        log += name;
        log += ": ";
        log += value;
        log += kLineEnd;
    };
    tag("START-OF-LOG", "3.0");
    tag("CONTEST", "ARRL-FD");
    tag("CALLSIGN", logCall);
    tag("LOCATION", station.section);
    tag("CATEGORY-OPERATOR", station.operators.size() > 1 ? "MULTI-OP" : "SINGLE-OP");
    tag("CATEGORY-STATION", CategoryStation(station.fieldDayClass));
    tag("CATEGORY-TRANSMITTER", CategoryTransmitter(station.fieldDayClass));
    tag("CATEGORY-POWER", CategoryPower(rules, station));
    if (score.claimed && logCall == clubCall) tag("CLAIMED-SCORE", std::to_string(*score.claimed));
    if (!station.club.empty()) tag("CLUB", station.club);
    if (!station.name.empty()) tag("NAME", station.name);
    for (const std::string& line : station.address) tag("ADDRESS", line);
    if (!station.email.empty()) tag("EMAIL", station.email);
    // The station file's operators are the club's: the GOTA station's are
    // known from the operators' files alone.
    std::vector<std::string> signedOn = OperatorsOfCall(entry, station, logCall);
    if (signedOn.empty() && logCall == clubCall)
        for (const std::string& op : station.operators) signedOn.push_back(UpperCase850(op));
    // A line of OPERATORS holds a few calls; more go on further lines.
    constexpr std::size_t kCallsALine = 10;
    for (std::size_t at = 0; at < signedOn.size(); at += kCallsALine) {
        std::string operators;
        for (std::size_t i = at; i < std::min(signedOn.size(), at + kCallsALine); ++i)
            operators += (operators.empty() ? "" : " ") + signedOn[i];
        tag("OPERATORS", operators);
    }
    for (const std::string& line : station.soapbox) tag("SOAPBOX", line);
    tag("CREATED-BY", program.id + " " + program.version);
    sink(log);
    // Which logs' contacts were sent with the call: looked up once per log.
    std::vector<char> ofCall;
    for (const std::string& sent : SentCalls(entry, station)) ofCall.push_back(sent == logCall);
    WriteInParts(entry.contacts.size(), sink,
                 [&](std::string& text, std::size_t begin, std::size_t end) {
                     std::string callKey;
                     text.reserve((end - begin) * 84);
                     for (std::size_t i = begin; i < end; ++i) {
                         const Contact& contact = entry.contacts[i];
                         if (contact.standing == Standing::invalid || !ofCall[contact.log])
                             continue;
                         AddQsoLine(text, contact, *entry.rules, station, logCall, callKey);
                         text += kLineEnd;
                     }
                 });
    std::string end = "END-OF-LOG:";
    end += kLineEnd;
    sink(end);
}

}  // namespace qx::fd
