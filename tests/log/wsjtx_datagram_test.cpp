// SPDX-License-Identifier: GPL-3.0-or-later
// The datagram reader: whole QSO Logged messages, messages with fields missing
// at the end or added after them, other types ignored, and a table of
// malformed datagrams with what each gets.
#include "log/wsjtx/wsjtx_datagram.h"

#include <gtest/gtest.h>

#include "tests/support/wsjtx_encoder.h"

namespace qx::wsjtx {
namespace {

using testing::JulianDay;
using testing::QsoFields;
using testing::QsoLoggedDatagram;
using testing::WsjtxWriter;

// The bytes of a QSO Logged up to and including its Tx frequency.
WsjtxWriter UpToFrequency(std::uint32_t schema = 2) {
    WsjtxWriter w;
    w.Header(5, schema).Text("JTDX").Utc(JulianDay(2026, 6, 27), 3'600'000).Text("N0CALL");
    w.Text("EN34").U64(7'074'000);
    return w;
}

TEST(WsjtxDatagram, ReadsEveryFieldOfQsoLogged) {
    const Datagram read = ReadDatagram(QsoLoggedDatagram(QsoFields{}, 3));
    const auto* q = std::get_if<QsoLogged>(&read);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->id, "WSJT-X");
    EXPECT_EQ(q->timeOff.julianDay, 2'461'219);
    EXPECT_EQ(q->timeOff.milliseconds, 65'107'000u);
    EXPECT_FALSE(q->timeOff.local);
    EXPECT_EQ(q->dxCall, "K1ABC");
    EXPECT_EQ(q->dxGrid, "FN42");
    EXPECT_EQ(q->txFrequencyHz, 14'075'500u);
    EXPECT_EQ(q->mode, "FT8");
    EXPECT_EQ(q->reportSent, "-10");
    EXPECT_EQ(q->reportReceived, "-12");
    EXPECT_EQ(q->txPower, "100");
    ASSERT_TRUE(q->timeOn.has_value());
    EXPECT_EQ(q->timeOn->milliseconds, 65'047'000u);
    EXPECT_EQ(q->myCall, "W1AW");
    EXPECT_EQ(q->myGrid, "FN31");
    EXPECT_EQ(q->exchangeSent, "2A CT");
    EXPECT_EQ(q->exchangeReceived, "3A EMA");
}

TEST(WsjtxDatagram, FieldsMissingAtTheEndAreEmpty) {
    WsjtxWriter w = UpToFrequency();
    {
        const Datagram read = ReadDatagram(w.Bytes());
        const auto* q = std::get_if<QsoLogged>(&read);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->dxCall, "N0CALL");
        EXPECT_EQ(q->txFrequencyHz, 7'074'000u);
        EXPECT_EQ(q->mode, "");
        EXPECT_FALSE(q->timeOn.has_value());
    }
    // Up to the time on, and then the operator's call: the rest is missing.
    w.Text("FT8").Text("-01").Text("+02").Text("5").NoText().Text("Al");
    w.Utc(JulianDay(2026, 6, 27), 3'590'000).Text("K2OP");
    const Datagram read = ReadDatagram(w.Bytes());
    const auto* q = std::get_if<QsoLogged>(&read);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->comments, "");
    EXPECT_EQ(q->name, "Al");
    EXPECT_EQ(q->operatorCall, "K2OP");
    EXPECT_EQ(q->exchangeReceived, "");
}

TEST(WsjtxDatagram, FieldsAddedAfterTheLastAreNotRead) {
    std::string bytes = QsoLoggedDatagram(QsoFields{});
    bytes += WsjtxWriter().Text("propagation").U32(77).Bytes();
    bytes += "\x01";  // half of something newer still
    const Datagram read = ReadDatagram(bytes);
    ASSERT_TRUE(std::holds_alternative<QsoLogged>(read));
    EXPECT_EQ(std::get<QsoLogged>(read).exchangeReceived, "3A EMA");
}

TEST(WsjtxDatagram, OtherTypesAreIgnoredWhateverTheyHold) {
    for (std::uint32_t type : {0u, 1u, 2u, 6u, 12u, 99u}) {
        const Datagram read = ReadDatagram(WsjtxWriter().Header(type).Raw("\xff\xff").Bytes());
        ASSERT_TRUE(std::holds_alternative<Ignored>(read)) << type;
        EXPECT_EQ(std::get<Ignored>(read).type, type);
    }
}

TEST(WsjtxDatagram, MalformedDatagramsAreRefusedByName) {
    const std::string whole = QsoLoggedDatagram(QsoFields{});
    auto withTime = [](std::uint64_t day, std::uint32_t ms, std::uint8_t kind) {
        WsjtxWriter w;
        w.Header(5).Text("WSJT-X").U64(day).U32(ms).U8(kind);
        if (kind == 2) w.U32(3600);
        return w.Text("K1ABC").Text("").U64(14'074'000).Bytes();
    };
    const std::int64_t day = JulianDay(2026, 6, 27);
    struct Case {
        const char* what;
        std::string bytes;
        Rejection expected;
    };
    const Case cases[] = {
        {"empty", "", Rejection::truncatedField},
        {"half a magic number", "\xad\xbc", Rejection::truncatedField},
        {"another magic number", WsjtxWriter().Header(5, 2, 0xdacbbcad).Bytes(),
         Rejection::wrongMagic},
        {"schema 1", WsjtxWriter().Header(5, 1).Bytes(), Rejection::unknownSchema},
        {"schema 4", WsjtxWriter().Header(5, 4).Bytes(), Rejection::unknownSchema},
        {"no type", WsjtxWriter().U32(0xadbccbda).U32(2).Bytes(), Rejection::truncatedField},
        {"no id", WsjtxWriter().Header(5).Bytes(), Rejection::truncatedField},
        {"id's length past the end", WsjtxWriter().Header(5).U32(7).Raw("WSJT").Bytes(),
         Rejection::lengthPastEnd},
        {"length 0xfffffffe", WsjtxWriter().Header(5).U32(0xfffffffe).Bytes(),
         Rejection::lengthPastEnd},
        {"cut inside the time off", whole.substr(0, 12 + 10 + 6), Rejection::truncatedField},
        {"ends before the frequency",
         UpToFrequency().Bytes().substr(0, UpToFrequency().Bytes().size() - 8),
         Rejection::truncatedField},
        {"cut inside the frequency",
         UpToFrequency().Bytes().substr(0, UpToFrequency().Bytes().size() - 3),
         Rejection::truncatedField},
        {"cut inside the mode's length", UpToFrequency().Raw(std::string_view("\0\0", 2)).Bytes(),
         Rejection::truncatedField},
        {"exchange's length past the end", whole.substr(0, whole.size() - 1),
         Rejection::lengthPastEnd},
        {"time in a named zone", withTime(day, 0, 3), Rejection::timeZone},
        {"kind of time 4", withTime(day, 0, 4), Rejection::invalidTime},
        {"a day of 86,400,000 ms", withTime(day, 86'400'000, 1), Rejection::invalidTime},
        {"no date (Qt's null date)", withTime(0x8000000000000000, 0, 1), Rejection::invalidTime},
        {"year 10000", withTime(JulianDay(10000, 1, 1), 0, 1), Rejection::invalidTime},
        {"over 64 KiB", whole + std::string(kMaxDatagram, ' '), Rejection::oversized},
    };
    for (const Case& c : cases) {
        const Datagram read = ReadDatagram(c.bytes);
        ASSERT_TRUE(std::holds_alternative<Rejection>(read)) << c.what;
        EXPECT_EQ(std::get<Rejection>(read), c.expected) << c.what;
        EXPECT_FALSE(Describe(c.expected).empty());
    }
    // An offset time and a local one are times too.
    EXPECT_EQ(std::get<QsoLogged>(ReadDatagram(withTime(day, 0, 2))).timeOff.offsetSeconds, 3600);
    EXPECT_TRUE(std::get<QsoLogged>(ReadDatagram(withTime(day, 0, 0))).timeOff.local);
    // Exactly 64 KiB is still read.
    EXPECT_TRUE(std::holds_alternative<QsoLogged>(
        ReadDatagram(whole + std::string(kMaxDatagram - whole.size(), ' '))));
}

}  // namespace
}  // namespace qx::wsjtx
