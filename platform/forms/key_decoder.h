// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes a terminal sends (UTF-8 text, xterm/VT escape sequences,
// SGR mouse reports) into toolkit events. Pure: it neither reads nor waits.
// The caller feeds bytes as they arrive and, when the bytes held may still
// begin a longer sequence (a lone ESC), calls Timeout() once no further byte
// has come within its escape delay.
//
// What it decodes:
//   printable ASCII and UTF-8 characters -> Char with the code page 850 byte;
//     a character the code page lacks, or malformed UTF-8 -> Refused
//   CR or LF -> Enter; DEL or BS -> Backspace; TAB -> Tab; Ctrl-C -> Quit
//   ESC [ Z -> BackTab; cursor, Home, End, Insert, Delete, PgUp, PgDn and
//     F1-F12 (the sequences of the key table, kFunctionKeys) in their CSI,
//     SS3, rxvt and Linux console forms; modifiers ignored but Alt
//   ESC letter -> Alt with the letter in lower case
//   a function key with Alt (ESC [ 1 ; 3 S, ESC [ 15 ; 3 ~ and the like, or
//     ESC before its sequence) -> the key with alt
//   a lone ESC after the time-out -> Escape
//   left-button press in SGR or X10 mouse reports -> Click at the 0-based cell
// Everything else (other control bytes, other keys and sequences, mouse
// releases, motion and wheel, Alt with a non-letter) is dropped.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/event.h"

namespace qx {

// What a byte does inside a CSI (ESC [) or SS3 (ESC O) sequence: one more
// parameter byte, its final byte, or a byte that breaks it off and is decoded
// afresh. The decoder and the discarding of a cut-off sequence both go by it,
// so where a sequence ends does not depend on how the reads split it.
enum class SequenceKind { kCsi, kSs3 };
enum class SequenceByte { kParameter, kFinal, kBreak };
SequenceByte ClassifySequenceByte(std::uint8_t b, SequenceKind kind);

class KeyDecoder {
public:
    // Decodes as much of the bytes so far as is complete.
    void Feed(std::string_view bytes);
    // No more bytes followed: what is held is decoded as it stands.
    void Timeout();

    // The oldest decoded event, taken out.
    std::optional<Event> Next();
    bool HasEvent() const { return !events_.empty(); }
    // True when a decoded event not yet taken out is `key`.
    bool Queued(Key key) const;
    // True when bytes are held that may begin a longer sequence.
    bool Holding() const { return !held_.empty(); }

private:
    void Decode(bool final);

    std::string held_;
    // An overlong sequence of this kind was cut off: its remaining parameter
    // bytes and its final byte are dropped as they come.
    std::optional<SequenceKind> discarding_;
    std::deque<Event> events_;
};

}  // namespace qx
