// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "fieldday/parallel_parts.h"
#include "fieldday/writers.h"
#include "platform/text/cp850.h"

namespace qx::fd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAdifVersion = "3.1.4";
constexpr std::string_view kContestId = "ARRL-FIELD-DAY";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Values are code page 850 inside; the file carries them as UTF-8, and the
// length counts the bytes written.
void AddField(std::string& out, std::string_view name, std::string_view cp850) {
    if (cp850.empty()) return;
    const std::string converted = IsAscii(cp850) ? std::string() : Cp850ToUtf8(cp850);
    const std::string_view value = converted.empty() ? cp850 : std::string_view(converted);
    char length[24];
    const std::string_view digits(length,
                                  std::to_chars(length, std::end(length), value.size()).ptr);
    // "<NAME:LENGTH>VALUE ", written in one step: there are millions of them.
    const std::size_t at = out.size();
    out.resize(at + name.size() + digits.size() + value.size() + 4);
    char* to = out.data() + at;
    *to++ = '<';
    to = std::copy(name.begin(), name.end(), to);
    *to++ = ':';
    to = std::copy(digits.begin(), digits.end(), to);
    *to++ = '>';
    to = std::copy(value.begin(), value.end(), to);
    *to = ' ';
}

std::string_view AdifMode(const Contact& contact, const Station& station) {
    switch (contact.mode) {
        case FieldDayMode::cw: return "CW";
        case FieldDayMode::digital: return station.dataMode;
        case FieldDayMode::phone: return station.phoneMode;
    }
    return "";
}

// The QSL? answer: Y means the station worked asked for a card, which ADIF's
// QSL_SENT says with R (requested); N is N (do not send).
std::string_view QslSent(char answer) {
    const std::uint8_t upper = UpperCase850(static_cast<std::uint8_t>(answer));
    if (upper == 'Y') return "R";
    if (upper == 'N') return "N";
    return "";
}

// One contact's record; `callKey`, `date` and `time` are buffers kept from
// record to record.
void AddRecord(std::string& out, const Contact& contact, const Station& station,
               std::string_view sentCall, bool inPeriod, std::string& callKey, std::string& date,
               std::string& time) {
    date.clear();
    AppendUtcText(date, contact.utc, "Ymd");
    time.clear();
    AppendUtcText(time, contact.utc, "HMS");
    AddField(out, "CALL", CallKeyInto(callKey, contact.logged.Call()));
    AddField(out, "QSO_DATE", date);
    AddField(out, "TIME_ON", time);
    AddField(out, "BAND", contact.logged.Band());
    AddField(out, "MODE", AdifMode(contact, station));
    AddField(out, "STATION_CALLSIGN", sentCall);
    if (inPeriod) AddField(out, "CONTEST_ID", kContestId);
    if (contact.received) {
        AddField(out, "CLASS", contact.received->FieldDayClass());
        if (contact.received->Section() != kDxSection)
            AddField(out, "ARRL_SECT", contact.received->Section());
    }
    AddField(out, "SRX_STRING", contact.logged.ExchangeText());
    AddField(out, "QSL_SENT", QslSent(contact.logged.QslAnswer()));
    out += "<EOR>";
    out += kLineEnd;
}

}  // namespace

std::string AdifLog(const FieldDayEntry& entry, const Station& station, const Program& program,
                    date::sys_seconds created, std::string_view call) {
    std::string out;
    WriteAdifLog(
        entry, station, program, created, [&](std::string_view bytes) { out += bytes; }, call);
    return out;
}

void WriteAdifLog(const FieldDayEntry& entry, const Station& station, const Program& program,
                  date::sys_seconds created, const ByteSink& sink, std::string_view call) {
    const std::string logCall = call.empty() ? UpperCase850(station.call) : std::string(call);
    // The header's free text holds no "<": the call sign is letters, digits
    // and "/", and the program's name and version are ours.
    std::string out =
        "ARRL Field Day log of " + logCall + ", written by " + program.id + " " + program.version;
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
    sink(out);
    // Which logs' contacts were sent with the call: looked up once per log.
    std::vector<char> ofCall;
    for (const std::string& sent : SentCalls(entry, station)) ofCall.push_back(sent == logCall);
    WriteInParts(entry.contacts.size(), sink,
                 [&](std::string& text, std::size_t begin, std::size_t end) {
                     std::string callKey;
                     std::string date;
                     std::string time;
                     text.reserve((end - begin) * 256);
                     for (std::size_t i = begin; i < end; ++i) {
                         const Contact& contact = entry.contacts[i];
                         if (!ofCall[contact.log] ||
                             contact.logged.Call().find(' ') != std::string_view::npos)
                             continue;
                         AddRecord(text, contact, station, logCall, contact.insidePeriod, callKey,
                                   date, time);
                     }
                 });
}

}  // namespace qx::fd
