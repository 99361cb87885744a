// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_datagram.h"

#include <cstring>

namespace qx::wsjtx {
namespace {

// Turns a datagram's bytes into one of three results in a single forward pass, with a cursor that
// drops each field from the front of a view as it is read. ReadDatagram checks size, magic number,
// schema and type in that order, and only a QSO Logged message is read further. A field reader
// throws at the first bad field, and ReadDatagram's catch makes that the Rejection it returns, so
// a message with a bad field yields none of its other fields.
constexpr std::uint32_t kNoText = 0xffffffff;
constexpr std::uint32_t kMillisecondsPerDay = 86'400'000;
// Julian days of 1 January 1 and 31 December 9999: the dates a stamp can show.
constexpr std::int64_t kFirstJulianDay = 1'721'426;
constexpr std::int64_t kLastJulianDay = 5'373'484;

// A read that failed, carried out of the field readers as an exception so
// that the message's layout reads as a list of fields; it never leaves here.
struct Refused {
    Rejection reason;
};

// Holds a view, not a copy, so the bytes given must outlive it.
class Fields {
public:
    explicit Fields(std::string_view bytes) : rest_(bytes) {}

    bool AtEnd() const { return rest_.empty(); }

    // Most significant byte first: 00 00 08 BD at width 4 gives 8 * 256 + 189 = 2237. The width
    // must not exceed 8, as the value holds 64 bits.
    std::uint64_t Unsigned(std::size_t width) {
        if (rest_.size() < width) throw Refused{Rejection::truncatedField};
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | static_cast<std::uint8_t>(rest_[i]);
        rest_.remove_prefix(width);
        return value;
    }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }

    std::string Text() {
        const std::uint32_t length = U32();
        // Tested before the length check, which would otherwise refuse the marker as a length past
        // the end.
        if (length == kNoText) return {};
        // Compared before the copy, so a huge claimed length allocates nothing.
        if (length > rest_.size()) throw Refused{Rejection::lengthPastEnd};
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }

    DateTime Time() {
        DateTime time;
        time.julianDay = static_cast<std::int64_t>(Unsigned(8));
        time.milliseconds = U32();
        const auto kind = Unsigned(1);
        // The signed cast keeps offsets west of UTC: 0xFFFFB9B0 becomes -18000, five hours west.
        if (kind == 2) time.offsetSeconds = static_cast<std::int32_t>(U32());
        if (kind == 3) throw Refused{Rejection::timeZone};
        // A day sent above the signed range turns negative and fails the lower limit. Kinds 0 and
        // 1 keep the offset 0, which passes.
        if (kind > 3 || time.julianDay < kFirstJulianDay || time.julianDay > kLastJulianDay ||
            time.milliseconds >= kMillisecondsPerDay || time.offsetSeconds < -86'400 ||
            time.offsetSeconds > 86'400)
            throw Refused{Rejection::invalidTime};
        time.local = kind == 0;
        return time;
    }

private:
    std::string_view rest_;
};

QsoLogged ReadQsoLogged(Fields& f) {
    QsoLogged q;
    q.id = f.Text();
    q.timeOff = f.Time();
    q.dxCall = f.Text();
    q.dxGrid = f.Text();
    q.txFrequencyHz = f.Unsigned(8);
    // From here on a field may be missing at the end of the message.
    for (std::string* text :
         {&q.mode, &q.reportSent, &q.reportReceived, &q.txPower, &q.comments, &q.name}) {
        // Only a message ending between two fields may stop here; one ending inside a field still
        // throws. The list follows the order of the bytes, so it cannot be rearranged.
        if (f.AtEnd()) return q;
        *text = f.Text();
    }
    if (f.AtEnd()) return q;
    // An invalid time on refuses the whole message, though a missing one just leaves it unset.
    q.timeOn = f.Time();
    for (std::string* text :
         {&q.operatorCall, &q.myCall, &q.myGrid, &q.exchangeSent, &q.exchangeReceived}) {
        if (f.AtEnd()) return q;
        *text = f.Text();
    }
    return q;
}

}  // namespace

std::string_view Describe(Rejection rejection) {
    switch (rejection) {
        case Rejection::oversized: return "over 64 KiB";
        case Rejection::wrongMagic: return "wrong magic number";
        case Rejection::unknownSchema: return "schema not 2 or 3";
        case Rejection::truncatedField: return "a field cut short";
        case Rejection::lengthPastEnd: return "a length past its end";
        case Rejection::timeZone: return "time in a named zone";
        case Rejection::invalidTime: return "date or time not valid";
    }
    return "not valid";
}

Datagram ReadDatagram(std::string_view bytes) {
    if (bytes.size() > kMaxDatagram) return Rejection::oversized;
    Fields f(bytes);
    try {
        if (f.U32() != kMagic) return Rejection::wrongMagic;
        const std::uint32_t schema = f.U32();
        if (schema != 2 && schema != 3) return Rejection::unknownSchema;
        const std::uint32_t type = f.U32();
        if (type != kQsoLoggedType) return Ignored{type};
        return ReadQsoLogged(f);
    } catch (const Refused& refused) {
        return refused.reason;
    }
}

}  // namespace qx::wsjtx
