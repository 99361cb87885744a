// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>
#include <vector>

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
    if (station.powerWatts <= rules.qrpWatts) return "QRP";
    return station.powerWatts <= rules.lowWatts ? "LOW" : "HIGH";
}

std::string Field(std::string_view text, std::size_t width, bool right = false) {
    std::string field(text);
    if (field.size() < width) {
        const std::string fill(width - field.size(), ' ');
        field = right ? fill + field : field + fill;
    }
    return field;
}

// The class and section received. An exchange that is not both goes in as
// logged, still as two fields, so that the line keeps the template's ten: its
// first word in the class field, the others joined by "/" in the section
// field, and "-" for a field the exchange has no word for.
std::pair<std::string, std::string> Received(const Contact& contact) {
    if (contact.received) return {contact.received->fieldDayClass, contact.received->section};
    std::vector<std::string> words;
    std::istringstream logged(UpperCase850(contact.logged.exchange));
    for (std::string word; logged >> word;) words.push_back(word);
    if (words.empty()) return {"-", "-"};
    std::string section;
    for (std::size_t i = 1; i < words.size(); ++i) section += (i > 1 ? "/" : "") + words[i];
    return {words[0], section.empty() ? "-" : section};
}

std::string QsoLine(const Contact& contact, const Station& station) {
    const auto [receivedClass, receivedSection] = Received(contact);
    std::string line =
        "QSO: " + Field(contact.band->cabrilloFrequency, 5, true) + " " +
        std::string(CabrilloMode(contact.mode)) + " " +
        date::format("%Y-%m-%d %H%M", date::floor<std::chrono::minutes>(contact.utc)) + " " +
        Field(UpperCase850(station.call), 13) + " " + Field(station.fieldDayClass, 3) + " " +
        Field(station.section, 3) + " " + Field(CallKey(contact.logged.call), 13) + " " +
        Field(receivedClass, 3) + " " + receivedSection;
    while (line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

std::string CabrilloLog(const FieldDayEntry& entry, const Station& station, const Score& score,
                        const Program& program) {
    const FieldDayRules& rules = CurrentRules();
    std::string log;
    auto tag = [&](std::string_view name, std::string_view value) {
        log += name;
        log += ": ";
        log += value;
        log += kLineEnd;
    };
    tag("START-OF-LOG", "3.0");
    tag("CONTEST", "ARRL-FD");
    tag("CALLSIGN", UpperCase850(station.call));
    tag("LOCATION", station.section);
    tag("CATEGORY-OPERATOR", station.operators.size() > 1 ? "MULTI-OP" : "SINGLE-OP");
    tag("CATEGORY-STATION", CategoryStation(station.fieldDayClass));
    tag("CATEGORY-TRANSMITTER", CategoryTransmitter(station.fieldDayClass));
    tag("CATEGORY-POWER", CategoryPower(rules, station));
    if (score.claimed) tag("CLAIMED-SCORE", std::to_string(*score.claimed));
    if (!station.club.empty()) tag("CLUB", station.club);
    if (!station.name.empty()) tag("NAME", station.name);
    for (const std::string& line : station.address) tag("ADDRESS", line);
    if (!station.email.empty()) tag("EMAIL", station.email);
    if (!station.operators.empty()) {
        std::string operators;
        for (const std::string& op : station.operators)
            operators += (operators.empty() ? "" : " ") + UpperCase850(op);
        tag("OPERATORS", operators);
    }
    for (const std::string& line : station.soapbox) tag("SOAPBOX", line);
    tag("CREATED-BY", program.id + " " + program.version);
    for (const Contact& contact : entry.contacts) {
        if (!contact.band) continue;
        log += QsoLine(contact, station);
        log += kLineEnd;
    }
    log += "END-OF-LOG:";
    log += kLineEnd;
    return log;
}

}  // namespace qx::fd
