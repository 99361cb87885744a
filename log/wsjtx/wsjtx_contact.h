// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WSJT-X's QSO Logged as a contact line, composed as the operator's Record
// composes one: the DX call (cut to 9), the exchange received (cut to 9), the
// time off as the laptop's local time stamp, the band of the Tx frequency with
// the mode DATA, and no QSL answer. Texts come in as UTF-8 and go into the
// line in code page 850 (see LineText). Pure but for the laptop's time zone (the C library's).
//
// A frequency in no band of the band/mode table (17 m, 60 m, 23 cm, ...) has
// no band/mode to log it under: such a contact is not logged, and the caller
// names it in the notice. A contact without a call is not logged either.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "log/wsjtx/wsjtx_datagram.h"

namespace qx::wsjtx {

// UTF-8 from the network as code page 850 text fit for a contact line: the
// characters the code page has none for, control characters and double
// quotes (which would end a log entry's quotes) are dropped.
std::string LineText(std::string_view utf8);

// The band/mode table's name of the band that holds `hz` ("20m"), or none.
// The edges are the amateur bands' (ADIF's band table), both included.
std::optional<std::string_view> BandOf(std::uint64_t hz);

// "HH:MM:SS MM-DD-YYYY" of `time` on the laptop's clock: a UTC time or one with
// an offset is converted to local time, a local time is taken as it is; the
// milliseconds go to the nearest second as the clock's hundredths do.
std::string LocalStamp(const DateTime& time);

// "14.0755 MHz": the frequency as the notice names it, no zeros at its end.
std::string MegahertzText(std::uint64_t hz);

enum class NotLogged { noCall, noBand };

struct WsjtxContact {
    std::string line;      // the contact line
    std::string callSign;  // the call as the line holds it, no spaces after it
    std::string stamp;     // the time stamp as the line holds it
    std::string bandMode;  // "20m DATA"
};

std::variant<WsjtxContact, NotLogged> ContactOf(const QsoLogged& qso);

}  // namespace qx::wsjtx
