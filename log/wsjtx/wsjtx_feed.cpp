// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_feed.h"

#include <utility>
#include <variant>

#include "log/wsjtx/wsjtx_intake.h"

namespace qx {

// Drains the listener in batches and passes each datagram through the intake, the logbook and the
// notice. OnReadable and TakeWaiting both go through TakeUpTo, which hands each arrival to Take.
// The logbook is held by reference and must outlive the feed.
WsjtxFeed::WsjtxFeed(wsjtx::UdpListener listener, Logbook& book, Notice notice)
    : listener_(std::move(listener)), book_(book), notice_(std::move(notice)) {}

std::size_t WsjtxFeed::TakeUpTo(std::size_t most) {
    return listener_.Receive(most, [this](const wsjtx::Arrival& arrival) {
        Take(arrival.bytes, arrival.from.sin_addr, arrival.heard);
    });
}

void WsjtxFeed::OnReadable() { (void)TakeUpTo(kPerTurn); }

void WsjtxFeed::TakeWaiting() {
    // An empty batch ends the loop; the cap, 128 full batches of 32, ends it even while datagrams
    // keep arriving.
    for (std::size_t taken = 0; taken < kAtEnd;) {
        const std::size_t now = TakeUpTo(kPerTurn);
        if (now == 0) return;
        taken += now;
    }
}

void WsjtxFeed::Take(std::string_view bytes, const in_addr& from, bool heard) {
    wsjtx::Intake intake = wsjtx::TakeDatagram(bytes, from, heard, repeats_);
    if (auto* dropped = std::get_if<wsjtx::Dropped>(&intake))
        return notice_(dropped->notice, false);
    auto* toLog = std::get_if<wsjtx::ToLog>(&intake);
    if (toLog == nullptr) return;
    auto recorded = book_.Record(toLog->contact.line);
    if (!recorded)
        return notice_(wsjtx::NotWrittenNotice(toLog->contact, recorded.error().Reason()), true);
    repeats_.Add(toLog->contact);
    notice_(wsjtx::LoggedNotice(toLog->contact), false);
}

}  // namespace qx
