// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_intake.h"

#include <arpa/inet.h>

#include "core/contact_line.h"

namespace qx::wsjtx {
namespace {

// Sorts one datagram by a chain of checks, in the order sender, layout, message type, contact and
// repeat, where the first that fails settles the result. The contact composed from the message,
// not the message itself, is what the repeat filter is asked about. The filter is only read here,
// and the two notice functions at the end word what came of writing the contact.
std::string DroppedFrom(const in_addr& from) {
    char address[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from, address, sizeof address);
    return "WSJT-X: dropped: from " + std::string(address);
}

// The call as the line would hold it.
std::string NoticeCall(std::string_view utf8) { return std::string(CutCallSign(LineText(utf8))); }

}  // namespace

Intake TakeDatagram(std::string_view bytes, const in_addr& from, bool heard,
                    const RepeatFilter& repeats) {
    // Comes first, so the bytes of a sender not heard are not parsed.
    if (!heard) return Dropped{DroppedFrom(from)};
    Datagram datagram = ReadDatagram(bytes);
    if (const auto* rejection = std::get_if<Rejection>(&datagram))
        return Dropped{"WSJT-X: dropped: " + std::string(Describe(*rejection))};
    auto* qso = std::get_if<QsoLogged>(&datagram);
    if (qso == nullptr) return NothingToDo{};
    auto contact = ContactOf(*qso);
    if (const auto* notLogged = std::get_if<NotLogged>(&contact)) {
        if (*notLogged == NotLogged::noCall) return Dropped{"WSJT-X: NOT logged: no call"};
        // ContactOf returned only a reason, so the call is taken from the message and cut here.
        return Dropped{"WSJT-X: " + NoticeCall(qso->dxCall) +
                       " NOT logged: " + MegahertzText(qso->txFrequencyHz)};
    }
    auto& toLog = std::get<WsjtxContact>(contact);
    if (repeats.Contains(toLog))
        return Dropped{"WSJT-X: " + toLog.callSign + " sent again, logged once"};
    return ToLog{std::move(toLog)};
}

std::string LoggedNotice(const WsjtxContact& contact) {
    return "WSJT-X: logged " + contact.callSign + ", " + contact.bandMode;
}

std::string NotWrittenNotice(const WsjtxContact& contact, std::string_view reason) {
    return "NOT logged " + contact.callSign + ": " + std::string(reason);
}

}  // namespace qx::wsjtx
