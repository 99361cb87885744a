// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader of WSJT-X's UDP datagrams: bytes in; a QSO Logged message, a
// message of another type to ignore, or the reason the datagram is refused
// out. Pure, and bounded by the datagram: it never reads past its end and
// allocates no more than the datagram's own length.
//
// A datagram is big-endian: the magic number 0xadbccbda, the schema (2 and 3
// are read; they encode every field QSO Logged holds alike), the message type,
// then the fields in Qt's data-stream form. A text ("utf8") is a 32-bit length
// and that many bytes, 0xffffffff for none. A date and time is a 64-bit Julian
// day, 32-bit milliseconds since midnight and a byte for its kind (0 local, 1
// UTC, 2 an offset from UTC that follows as 32 bits, 3 a named time zone).
//
// QSO Logged (type 5) must hold the fields up to its Tx frequency; the later
// ones may be missing at its end (some programs send fewer) and are then
// empty, and bytes after the last field known (a later version's additions)
// are not read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qx::wsjtx {

inline constexpr std::size_t kMaxDatagram = 64 * 1024;
inline constexpr std::uint32_t kMagic = 0xadbccbda;
inline constexpr std::uint32_t kQsoLoggedType = 5;

enum class Rejection {
    oversized,       // more than 64 KiB
    wrongMagic,      // the first 4 bytes are not the magic number
    unknownSchema,   // a schema other than 2 or 3
    truncatedField,  // the datagram ends inside a field, or before a field QSO Logged needs
    lengthPastEnd,   // a text's length runs past the end of the datagram
    timeZone,        // a time given in a named time zone
    invalidTime,     // a date, time of day or kind of time that is not one
};

// What the notice says of a refused datagram ("wrong magic number"); at most
// 22 characters, so that the notice line holds it after "WSJT-X: dropped: ".
std::string_view Describe(Rejection rejection);

// A date and time as sent: the Julian day, the milliseconds since midnight and
// the seconds east of UTC; `local` when the sender gave its own local time.
struct DateTime {
    std::int64_t julianDay = 0;
    std::uint32_t milliseconds = 0;
    std::int32_t offsetSeconds = 0;
    bool local = false;
};

// QSO Logged, its texts as sent (UTF-8; none and empty alike are empty).
struct QsoLogged {
    std::string id;
    DateTime timeOff;
    std::string dxCall;
    std::string dxGrid;
    std::uint64_t txFrequencyHz = 0;
    std::string mode;
    std::string reportSent;
    std::string reportReceived;
    std::string txPower;
    std::string comments;
    std::string name;
    std::optional<DateTime> timeOn;
    std::string operatorCall;
    std::string myCall;
    std::string myGrid;
    std::string exchangeSent;
    std::string exchangeReceived;
};

// A well-formed message of another type (heartbeat, status, decode, ...).
struct Ignored {
    std::uint32_t type = 0;
};

using Datagram = std::variant<QsoLogged, Ignored, Rejection>;

Datagram ReadDatagram(std::string_view bytes);

}  // namespace qx::wsjtx
