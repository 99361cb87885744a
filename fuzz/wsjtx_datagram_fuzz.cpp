// SPDX-License-Identifier: GPL-3.0-or-later
// WSJT-X's datagram reader and the contact made of it, on any bytes: reading
// never fails, and what comes out obeys the rules the log relies on. A broken
// rule aborts, which libFuzzer reports with the input.
//   - a datagram over 64 KiB is refused, whatever it holds;
//   - a QSO Logged's texts are no longer than the datagram;
//   - its contact line is one the log writes and reads back as it is (no
//     quote, NUL, Ctrl-Z or other control character), with the band/mode a
//     name of the table in its columns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "fuzz/require.h"
#include "log/wsjtx/wsjtx_contact.h"
#include "log/wsjtx/wsjtx_datagram.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qx::wsjtx::Datagram read = qx::wsjtx::ReadDatagram(bytes);
    if (size > qx::wsjtx::kMaxDatagram)
        Require(std::holds_alternative<qx::wsjtx::Rejection>(read),
                "an oversized datagram is refused");
    const auto* qso = std::get_if<qx::wsjtx::QsoLogged>(&read);
    if (qso == nullptr) return 0;
    Require(qso->dxCall.size() + qso->exchangeReceived.size() + qso->id.size() <= size,
            "texts come from the datagram");
    const auto made = qx::wsjtx::ContactOf(*qso);
    const auto* contact = std::get_if<qx::wsjtx::WsjtxContact>(&made);
    if (contact == nullptr) return 0;
    const std::string& line = contact->line;
    Require(std::none_of(line.begin(), line.end(),
                         [](char c) {
                             return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == 0x7f;
                         }),
            "the line holds no quote or control character");
    Require(qx::LogEntry(line) == "\"" + line + "\"\r\n", "the line is written as it is");
    Require(line.size() == 64, "the line is 64 characters without its QSL answer");
    const auto& table = qx::BandModeTable();
    Require(std::find(table.begin(), table.end(), contact->bandMode) != table.end(),
            "the band/mode is a name of the table");
    Require(line.substr(42, contact->bandMode.size()) == contact->bandMode,
            "the band/mode is in its columns");
    return 0;
}
