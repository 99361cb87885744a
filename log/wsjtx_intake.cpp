// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx_intake.h"

#include <arpa/inet.h>

namespace qx::wsjtx {
namespace {

std::string DroppedFrom(const in_addr& from, std::string_view why) {
    char address[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from, address, sizeof address);
    return "WSJT-X: datagram from " + std::string(address) + " dropped: " + std::string(why);
}

// The call as a notice shows it: as a line holds texts, at most 12 characters.
std::string NoticeCall(std::string_view utf8) {
    std::string call = LineText(utf8);
    if (call.size() > 12) call.resize(12);
    return call;
}

}  // namespace

Intake TakeDatagram(std::string_view bytes, const in_addr& from, bool heard,
                    const RepeatFilter& repeats) {
    if (!heard) return Dropped{DroppedFrom(from, "only the loopback is heard")};
    Datagram datagram = ReadDatagram(bytes);
    if (const auto* rejection = std::get_if<Rejection>(&datagram))
        return Dropped{DroppedFrom(from, Describe(*rejection))};
    auto* qso = std::get_if<QsoLogged>(&datagram);
    if (qso == nullptr) return NothingToDo{};
    if (repeats.Contains(*qso))
        return Dropped{"WSJT-X: " + NoticeCall(qso->dxCall) + " sent again, logged once"};
    auto contact = ContactOf(*qso);
    if (const auto* notLogged = std::get_if<NotLogged>(&contact)) {
        if (*notLogged == NotLogged::noCall)
            return Dropped{"WSJT-X: a contact without a call NOT logged"};
        return Dropped{"WSJT-X: " + NoticeCall(qso->dxCall) + " on " +
                       MegahertzText(qso->txFrequencyHz) + " NOT logged: no band of the list"};
    }
    return ToLog{std::move(*qso), std::move(std::get<WsjtxContact>(contact))};
}

std::string LoggedNotice(const WsjtxContact& contact) {
    return "WSJT-X: logged " + contact.callSign + ", " + contact.bandMode;
}

}  // namespace qx::wsjtx
