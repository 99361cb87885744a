// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "fieldday/writers.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAdifVersion = "3.1.4";
constexpr std::string_view kContestId = "ARRL-FIELD-DAY";

// Values are code page 850 inside; the file carries them as UTF-8, and the
// length counts the bytes written.
void AddField(std::string& out, std::string_view name, std::string_view cp850) {
    if (cp850.empty()) return;
    const bool ascii = std::all_of(cp850.begin(), cp850.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string converted = ascii ? std::string() : Cp850ToUtf8(cp850);
    const std::string_view value = ascii ? cp850 : std::string_view(converted);
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(value.size());
    out += '>';
    out += value;
    out += ' ';
}

std::string AdifMode(const Contact& contact, const Station& station) {
    switch (contact.mode) {
        case FieldDayMode::cw: return "CW";
        case FieldDayMode::digital: return station.dataMode;
        case FieldDayMode::phone: return station.phoneMode;
    }
    return "";
}

// The QSL? answer: Y means the station worked asked for a card, which ADIF's
// QSL_SENT says with R (requested); N is N (do not send).
std::string_view QslSent(std::string_view answer) {
    const std::string upper = UpperCase850(answer);
    if (upper == "Y") return "R";
    if (upper == "N") return "N";
    return "";
}

}  // namespace

std::string AdifLog(const FieldDayEntry& entry, const Station& station, const Program& program,
                    date::sys_seconds created) {
    // The header's free text holds no "<": the call sign is letters, digits
    // and "/", and the program's name and version are ours.
    std::string out = "ARRL Field Day log of " + UpperCase850(station.call) + ", written by " +
                      program.id + " " + program.version;
    out += kLineEnd;
    out += "Text is UTF-8; each field's length counts bytes.";
    out += kLineEnd;
    auto headerField = [&](std::string_view name, std::string_view value) {
        AddField(out, name, value);
        out.pop_back();
        out += kLineEnd;
    };
    headerField("ADIF_VER", kAdifVersion);
    headerField("PROGRAMID", program.id);
    headerField("PROGRAMVERSION", program.version);
    headerField("CREATED_TIMESTAMP", UtcText(created, "Ymd HMS"));
    out += "<EOH>";
    out += kLineEnd;
    const std::string stationCall = UpperCase850(station.call);
    out.reserve(out.size() + entry.contacts.size() * 260);
    for (const Contact& contact : entry.contacts) {
        AddField(out, "CALL", CallKey(contact.logged.Call()));
        AddField(out, "QSO_DATE", UtcText(contact.utc, "Ymd"));
        AddField(out, "TIME_ON", UtcText(contact.utc, "HMS"));
        AddField(out, "BAND", contact.logged.Band());
        AddField(out, "MODE", AdifMode(contact, station));
        AddField(out, "STATION_CALLSIGN",
                 contact.gota ? UpperCase850(entry.settings[contact.log].gotaCall) : stationCall);
        AddField(out, "CONTEST_ID", kContestId);
        if (contact.received) {
            AddField(out, "CLASS", contact.received->FieldDayClass());
            if (contact.received->Section() != kDxSection)
                AddField(out, "ARRL_SECT", contact.received->Section());
        }
        AddField(out, "SRX_STRING", contact.logged.ExchangeText());
        AddField(out, "QSL_SENT", QslSent(contact.logged.Qsl()));
        out += "<EOR>";
        out += kLineEnd;
    }
    return out;
}

}  // namespace qx::fd
