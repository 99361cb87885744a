// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "fieldday/operators.h"
#include "fieldday/writers.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx::fd {
namespace {

std::string Transmitters(const Station& station) {
    return station.fieldDayClass.substr(0, station.fieldDayClass.size() - 1);
}

std::string PowerSources(const Station& station, std::string_view separator) {
    std::string text;
    for (PowerSource source : station.powerSources) {
        if (!text.empty()) text += separator;
        text += PowerSourceName(source);
    }
    return text;
}

std::string Row(std::string_view label, const std::string& value) {
    std::string row(label);
    row += ':';
    row.resize(std::max<std::size_t>(row.size() + 1, 26), ' ');
    return row + value + "\n";
}

std::string Points(long long points) {
    const std::string text = std::to_string(points);
    return std::string(text.size() < 6 ? 6 - text.size() : 0, ' ') + text;
}

std::string Watts(double watts) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", watts);
    return text;
}

// Each operator's contacts that count by band and mode, then the GOTA
// operators with each one's contacts, as the ARRL asks for them.
std::string OperatorsText(const FieldDayEntry& entry, const OperatorsScore& operators) {
    const FieldDayRules& rules = *entry.rules;
    std::string text =
        "\nOperators, contacts that count by band and mode (from the operators' "
        "files):\n";
    for (const OperatorCounts& op : operators.operators) {
        std::string line = "  " + op.call + (op.youth ? " (youth)" : "");
        line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
        line += std::to_string(op.total.cw + op.total.digital + op.total.phone) + ":";
        for (std::size_t b = 0; b < op.bands.size(); ++b) {
            const char* names[] = {"CW", "Digital", "Phone"};
            const int counts[] = {op.bands[b].cw, op.bands[b].digital, op.bands[b].phone};
            for (int m = 0; m < 3; ++m)
                if (counts[m] > 0)
                    line += " " + std::string(rules.bands[b].logName) + " " + names[m] + " " +
                            std::to_string(counts[m]);
        }
        text += line + "\n";
    }
    if (operators.withoutOperator > 0)
        text += "  nobody signed on: " + std::to_string(operators.withoutOperator) + "\n";
    text += Row("Youth operators", std::to_string(operators.youth) + " with a contact");
    std::string gota;
    for (const OperatorCounts& op : operators.operators)
        if (op.gotaContacts > 0)
            gota += "  " + op.call + ": " + std::to_string(op.gotaContacts) + "\n";
    if (!gota.empty()) text += "GOTA operators and their contacts:\n" + gota;
    for (const CoachCounts& coach : operators.coaches)
        text += Row("GOTA coach", coach.call + ", " + std::to_string(coach.gotaContacts) +
                                      " GOTA contacts coached");
    return text;
}

}  // namespace

std::string EntrySummary(const FieldDayEntry& entry, const Station& station, const Score& score) {
    const FieldDayRules& rules = *entry.rules;
    std::string text = "ARRL Field Day " + std::to_string(FieldDayYear(entry)) +
                       " entry: the fields of the ARRL's web entry form\n\n";
    text += Row("Call sign", UpperCase850(station.call));
    const std::vector<std::string> gota = GotaCalls(entry);
    text += Row("GOTA call sign", gota.empty() ? "none" : Joined(gota, ", "));
    text += Row("Club or group", station.club.empty() ? "none given (club)" : station.club);
    text += Row("Participants", station.participants ? std::to_string(station.participants)
                                                     : "not given (participants)");
    text += Row("Transmitters", Transmitters(station));
    text += Row("Class", station.fieldDayClass);
    text += Row("Power sources", PowerSources(station, ", "));
    text += Row("Highest power", Watts(station.powerWatts) + " W PEP");
    text += Row("ARRL/RAC section", station.section);
    text += Row("CW contacts", std::to_string(score.total.cw));
    text += Row("Digital contacts", std::to_string(score.total.digital));
    text += Row("Phone contacts", std::to_string(score.total.phone));
    text += Row("GOTA contacts", std::to_string(score.gota.contacts));
    text += Row("QSO points", std::to_string(score.qsoPoints));
    text += Row("Power multiplier", std::to_string(*score.multiplier));
    text += "Bonuses, with the proof each needs:\n";
    if (score.gota.contacts > 0)
        text += Points(score.gota.bonusPoints) + "  GOTA contacts (rule " +
                std::string(rules.gotaRule) + "); proof: the GOTA station's log\n";
    for (const ScoredBonus& bonus : score.bonuses)
        text += Points(bonus.points) + "  " + bonus.name +
                (bonus.checked ? " (rule " + bonus.rule + "); proof: " + bonus.proof
                               : std::string(" (not checked against the rules)")) +
                "\n";
    if (score.bonuses.empty() && score.gota.contacts == 0) text += "  none\n";
    text += Row("Bonus points", std::to_string(score.bonusPoints));
    text += Row("Claimed score", std::to_string(*score.claimed));
    if (score.operators.known) text += OperatorsText(entry, score.operators);
    return text;
}

std::string EntrySummaryJson(const FieldDayEntry& entry, const Station& station,
                             const Score& score) {
    std::string json = "{\"year\": " + std::to_string(FieldDayYear(entry));
    json += ", \"call\": " + JsonString(UpperCase850(station.call));
    std::string gota;
    for (const std::string& call : GotaCalls(entry))
        gota += (gota.empty() ? "" : ", ") + JsonString(call);
    json += ", \"gota_calls\": [" + gota + "]";
    json += ", \"club\": " + JsonString(station.club);
    json += ", \"participants\": " +
            (station.participants ? std::to_string(station.participants) : std::string("null"));
    json += ", \"transmitters\": " + Transmitters(station);
    json += ", \"class\": " + JsonString(station.fieldDayClass);
    std::string sources;
    for (PowerSource source : station.powerSources)
        sources += (sources.empty() ? "" : ", ") + JsonString(PowerSourceName(source));
    json += ", \"power_sources\": [" + sources + "]";
    json += ", \"power_watts\": " + Watts(station.powerWatts);
    json += ", \"section\": " + JsonString(station.section);
    json += ", \"contacts\": " + JsonCounts(score.total);
    json += ", \"qso_points\": " + std::to_string(score.qsoPoints);
    json += ", \"multiplier\": " + std::to_string(*score.multiplier);
    json += ", \"gota\": {\"contacts\": " + std::to_string(score.gota.contacts) +
            ", \"bonus_points\": " + std::to_string(score.gota.bonusPoints) + "}";
    json += ", \"bonuses\": [";
    bool first = true;
    for (const ScoredBonus& bonus : score.bonuses) {
        if (!first) json += ", ";
        first = false;
        json += "{\"name\": " + JsonString(bonus.name) +
                ", \"points\": " + std::to_string(bonus.points) +
                ", \"checked\": " + (bonus.checked ? "true" : "false") +
                ", \"rule\": " + (bonus.checked ? JsonString(bonus.rule) : "null") +
                ", \"proof\": " + (bonus.checked ? JsonString(bonus.proof) : "null") + "}";
    }
    json += "], \"bonus_points\": " + std::to_string(score.bonusPoints);
    json += ", \"claimed_score\": " + std::to_string(*score.claimed);
    if (score.operators.known) json += ", \"operators\": " + OperatorsJson(score.operators);
    return json + "}\n";
}

std::string RatesTable(const FieldDayEntry& entry, RatesBy by) {
    const auto firstHour = date::floor<std::chrono::hours>(entry.period.first);
    const auto lastHour = date::floor<std::chrono::hours>(entry.period.last);
    const std::size_t hours = static_cast<std::size_t>((lastHour - firstHour).count()) + 1;
    // Stations by name: two logs of one station's folder are one column.
    // Operators by call, and "-" for contacts with nobody signed on.
    std::map<std::string, std::size_t> columnOf;
    std::vector<std::string> columns;
    std::vector<std::size_t> logColumn;
    for (const std::string& name : entry.stationNames) {
        auto [at, added] = columnOf.try_emplace(name, columns.size());
        if (added) columns.push_back(name);
        logColumn.push_back(at->second);
    }
    std::vector<std::string> callOf;
    if (by == RatesBy::operatorCall) {
        std::set<std::string> calls;
        for (const Contact& contact : entry.contacts) {
            if (contact.standing != Standing::counts) continue;
            const SignOn* signOn = OperatorOf(entry, contact);
            calls.insert(signOn ? signOn->call : std::string("-"));
        }
        columns.assign(calls.begin(), calls.end());
        columnOf.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) columnOf[columns[c]] = c;
    }
    auto columnOfContact = [&](const Contact& contact) {
        if (by == RatesBy::station) return logColumn[contact.log];
        const SignOn* signOn = OperatorOf(entry, contact);
        return columnOf.at(signOn ? signOn->call : std::string("-"));
    };
    std::vector<std::vector<int>> counts(hours, std::vector<int>(columns.size() + 1, 0));
    for (const Contact& contact : entry.contacts) {
        if (contact.standing != Standing::counts) continue;
        const auto hour = date::floor<std::chrono::hours>(contact.utc);
        std::vector<int>& row = counts[static_cast<std::size_t>((hour - firstHour).count())];
        ++row[columnOfContact(contact)];
        ++row.back();
    }
    std::vector<std::size_t> widths;
    for (const std::string& column : columns)
        widths.push_back(std::max<std::size_t>(column.size(), 5));
    widths.push_back(5);
    auto cell = [](const std::string& text, std::size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    std::string text = "Contacts that count, per UTC hour of the Field Day period\n\n";
    text += "Hour (UTC)      ";
    for (std::size_t c = 0; c < columns.size(); ++c) text += "  " + cell(columns[c], widths[c]);
    text += "  " + cell("Total", widths.back()) + "\n";
    std::vector<int> totals(columns.size() + 1, 0);
    for (std::size_t h = 0; h < hours; ++h) {
        text += UtcText(firstHour + std::chrono::hours{h}, "Y-m-d H:00");
        for (std::size_t c = 0; c <= columns.size(); ++c) {
            text += "  " + cell(std::to_string(counts[h][c]), widths[c]);
            totals[c] += counts[h][c];
        }
        text += "\n";
    }
    text += "Total           ";
    for (std::size_t c = 0; c <= columns.size(); ++c)
        text += "  " + cell(std::to_string(totals[c]), widths[c]);
    return text + "\n";
}

}  // namespace qx::fd
