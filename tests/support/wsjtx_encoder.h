// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' own writer of WSJT-X datagrams, big-endian in Qt's data-stream
// form: the header, then fields one by one, so that a test can build a whole
// QSO Logged, cut one short, or add what a later version might send. Its QSO
// Logged is checked against WSJT-X's own reader (udp_daemon) by
// tests/e2e/wsjtx_test.sh.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::testing {

class WsjtxWriter {
public:
    WsjtxWriter& U8(std::uint8_t value) { return Put(value, 1); }
    WsjtxWriter& U32(std::uint32_t value) { return Put(value, 4); }
    WsjtxWriter& U64(std::uint64_t value) { return Put(value, 8); }
    WsjtxWriter& Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
        return *this;
    }
    WsjtxWriter& NoText() { return U32(0xffffffff); }
    // A UTC date and time (kind 1).
    WsjtxWriter& Utc(std::int64_t julianDay, std::uint32_t milliseconds) {
        return U64(static_cast<std::uint64_t>(julianDay)).U32(milliseconds).U8(1);
    }
    WsjtxWriter& Header(std::uint32_t type, std::uint32_t schema = 2,
                        std::uint32_t magic = 0xadbccbda) {
        return U32(magic).U32(schema).U32(type);
    }
    WsjtxWriter& Raw(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    WsjtxWriter& Put(std::uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bytes_ += static_cast<char>(value >> (8 * i) & 0xff);
        return *this;
    }
    std::string bytes_;
};

// The Julian day of a civil date (proleptic Gregorian).
constexpr std::int64_t JulianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

struct QsoFields {
    std::string id = "WSJT-X";
    std::int64_t julianDay = JulianDay(2026, 6, 27);
    std::uint32_t milliseconds = (18 * 3600 + 5 * 60 + 7) * 1000;
    std::string dxCall = "K1ABC";
    std::string dxGrid = "FN42";
    std::uint64_t txFrequencyHz = 14'075'500;
    std::string mode = "FT8";
    std::string reportSent = "-10";
    std::string reportReceived = "-12";
    std::string txPower = "100";
    std::string comments = "";
    std::string name = "";
    std::string operatorCall = "";
    std::string myCall = "W1AW";
    std::string myGrid = "FN31";
    std::string exchangeSent = "2A CT";
    std::string exchangeReceived = "3A EMA";
};

// QSO Logged (type 5) with all 17 fields of the protocol, schema 2.
inline std::string QsoLoggedDatagram(const QsoFields& q, std::uint32_t schema = 2) {
    WsjtxWriter w;
    w.Header(5, schema).Text(q.id).Utc(q.julianDay, q.milliseconds).Text(q.dxCall).Text(q.dxGrid);
    w.U64(q.txFrequencyHz).Text(q.mode).Text(q.reportSent).Text(q.reportReceived).Text(q.txPower);
    w.Text(q.comments).Text(q.name).Utc(q.julianDay, q.milliseconds - 60'000);
    w.Text(q.operatorCall)
        .Text(q.myCall)
        .Text(q.myGrid)
        .Text(q.exchangeSent)
        .Text(q.exchangeReceived);
    return w.Bytes();
}

}  // namespace qx::testing
