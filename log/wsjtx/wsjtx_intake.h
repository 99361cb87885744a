// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one datagram from WSJT-X amounts to: a contact to log, a notice of what
// was dropped and why, or nothing (another type of message, heard and ignored).
// A notice fits the notice line (a call is cut to 9): "WSJT-X: dropped: wrong magic
// number", "WSJT-X: dropped: from 192.0.2.7", "WSJT-X: K1ABC sent again, logged
// once", "WSJT-X: K1ABC NOT logged: 18.1015 MHz" (no band for it), "WSJT-X: NOT
// logged: no call".
// Pure: the caller logs the contact and, once it is written, adds it to the
// repeat filter.
#include <netinet/in.h>

#include <string>
#include <string_view>
#include <variant>

#include "log/wsjtx/wsjtx_contact.h"
#include "log/wsjtx/wsjtx_datagram.h"
#include "log/wsjtx/wsjtx_repeats.h"

namespace qx::wsjtx {

struct ToLog {
    WsjtxContact contact;
};
struct Dropped {
    std::string notice;
};
struct NothingToDo {};

using Intake = std::variant<NothingToDo, ToLog, Dropped>;

// `heard` is false for a sender the listened address does not hear.
Intake TakeDatagram(std::string_view bytes, const in_addr& from, bool heard,
                    const RepeatFilter& repeats);

// "WSJT-X: logged K1ABC, 20m DATA".
std::string LoggedNotice(const WsjtxContact& contact);
// "NOT logged K1ABC: No space left on device": the log could not be written.
std::string NotWrittenNotice(const WsjtxContact& contact, std::string_view reason);

}  // namespace qx::wsjtx
