// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WSJT-X's contacts as they come: the listener's datagrams taken on the event
// loop, each QSO Logged recorded through the logbook as Record records (the
// log read again when another program changed it, the entry appended and
// flushed, then inserted into the contact store, which the contact list
// follows). The
// entry boxes, the focus and the pick list are never touched. What was logged
// or dropped goes to the notice (which shows a text once while it stands, so
// that a flood of the same bad datagram does not redraw it every time).
//
// A contact whose append failed (a full disk) is said so in the notice and
// not remembered, so that WSJT-X sending it again logs it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "log/logbook.h"
#include "log/wsjtx/wsjtx_listener.h"
#include "log/wsjtx/wsjtx_repeats.h"

namespace qx {

class WsjtxFeed {
public:
    // A loud notice is one the operator must act on (the log not written).
    using Notice = std::function<void(std::string_view text, bool loud)>;
    // The most datagrams taken at one turn of the event loop, so that the keys
    // waiting are never far behind.
    static constexpr std::size_t kPerTurn = 32;

    WsjtxFeed(wsjtx::UdpListener listener, Logbook& book, Notice notice);

    int Fd() const { return listener_.Fd(); }
    const wsjtx::UdpListener& Listener() const { return listener_; }

    // The event loop's procedure for the socket: takes at most kPerTurn.
    void OnReadable();
    // As the program ends: takes what is still waiting in the socket (at most
    // kAtEnd datagrams), so that a contact WSJT-X sent while the loop was
    // held (a terminal that takes no output, then the hangup) is logged.
    static constexpr std::size_t kAtEnd = 4096;
    void TakeWaiting();

    // The bytes of one datagram from `from`, as OnReadable takes each.
    void Take(std::string_view bytes, const in_addr& from, bool heard);

private:
    // Takes at most `most` datagrams waiting; how many there were.
    std::size_t TakeUpTo(std::size_t most);

    wsjtx::UdpListener listener_;
    Logbook& book_;
    Notice notice_;
    wsjtx::RepeatFilter repeats_;
};

}  // namespace qx
