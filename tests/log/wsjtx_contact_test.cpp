// SPDX-License-Identifier: GPL-3.0-or-later
// QSO Logged as a contact line, the bands by frequency, the repeat filter and
// what the notice says of each datagram.
#include "log/wsjtx/wsjtx_contact.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "log/wsjtx/wsjtx_intake.h"
#include "log/wsjtx/wsjtx_repeats.h"
#include "tests/support/fixed_time_zone.h"
#include "tests/support/wsjtx_encoder.h"

namespace qx::wsjtx {
namespace {

using testing::JulianDay;
using testing::QsoFields;
using testing::QsoLoggedDatagram;

class WsjtxContactTest : public ::testing::Test {
protected:
    static QsoLogged Read(const QsoFields& fields) {
        return std::get<QsoLogged>(ReadDatagram(QsoLoggedDatagram(fields)));
    }

private:
    testing::FixedTimeZone eastern_;
};

TEST_F(WsjtxContactTest, LineIsComposedAsRecordComposesIt) {
    const auto contact = std::get<WsjtxContact>(ContactOf(Read(QsoFields{})));
    // 18:05:07 UTC on 27 June is 14:05:07 summer time in the east.
    EXPECT_EQ(contact.line, ContactLine("K1ABC", "3A EMA", "14:05:07 06-27-2026", "20m DATA", ""));
    // 65 characters less the QSL answer: 10 spaces pad the band/mode, 4 follow.
    EXPECT_EQ(contact.line,
              "K1ABC      3A EMA    14:05:07 06-27-2026  20m DATA" + std::string(14, ' '));
    EXPECT_EQ(contact.callSign, "K1ABC");
    EXPECT_EQ(contact.bandMode, "20m DATA");
}

TEST_F(WsjtxContactTest, CallAndExchangeAreCutAndCleanedAsTheLineKeepsThem) {
    QsoFields f;
    f.dxCall = "VE3ABCDEFGHIJ";
    f.exchangeReceived = "12A\t\"ONTARIO-EAST";
    auto contact = std::get<WsjtxContact>(ContactOf(Read(f)));
    EXPECT_EQ(contact.line.substr(0, 21), "VE3ABCDEF  12AONTARI ");
    EXPECT_EQ(contact.callSign, "VE3ABCDEF");
    // UTF-8 becomes code page 850; what it has no byte for is dropped.
    f.dxCall =
        "K\xc3\x9c"
        "1\xe2\x82\xac";
    f.exchangeReceived = "";
    contact = std::get<WsjtxContact>(ContactOf(Read(f)));
    EXPECT_EQ(contact.line.substr(0, 21),
              "K\x9a"
              "1" +
                  std::string(18, ' '));
}

TEST_F(WsjtxContactTest, TimeOffBecomesLocalTimeRoundedAsTheClockRounds) {
    const std::int64_t winter = JulianDay(2026, 1, 2);
    struct Case {
        DateTime time;
        const char* stamp;
    };
    const Case cases[] = {
        {{.julianDay = winter, .milliseconds = 3'600'000}, "20:00:00 01-01-2026"},
        {{.julianDay = winter, .milliseconds = 3'600'499}, "20:00:00 01-01-2026"},
        {{.julianDay = winter, .milliseconds = 3'600'500}, "20:00:01 01-01-2026"},
        // The nearest second past midnight stays on the day, as the clock's does.
        {{.julianDay = winter, .milliseconds = 17'999'600}, "24:00:00 01-01-2026"},
        // One hour east of UTC, and the sender's own local time as it is.
        {{.julianDay = winter, .milliseconds = 3'600'000, .offsetSeconds = 3600},
         "19:00:00 01-01-2026"},
        {{.julianDay = winter, .milliseconds = 3'600'000, .local = true}, "01:00:00 01-02-2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalStamp(c.time), c.stamp) << c.stamp;
}

TEST_F(WsjtxContactTest, BandsAreTheTablesAndOnlyThose) {
    struct Case {
        std::uint64_t hz;
        const char* band;  // nullptr: none
    };
    const Case cases[] = {
        {1'800'000, "160m"},      {1'840'000, "160m"},    {2'000'000, "160m"},
        {2'000'001, nullptr},     {3'573'000, "80m"},     {5'357'000, nullptr},
        {7'074'000, "40m"},       {10'136'000, "30m"},    {14'074'000, "20m"},
        {18'100'000, nullptr},    {21'074'000, "15m"},    {24'915'000, nullptr},
        {28'074'000, "10m"},      {29'700'000, "10m"},    {50'313'000, "6m"},
        {144'174'000, "2m"},      {222'065'000, "1.25m"}, {432'065'000, "70cm"},
        {1'296'000'000, nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        const auto band = BandOf(c.hz);
        if (c.band == nullptr) {
            EXPECT_FALSE(band.has_value()) << c.hz;
            continue;
        }
        ASSERT_TRUE(band.has_value()) << c.hz;
        EXPECT_EQ(*band, c.band);
        const auto& table = BandModeTable();
        EXPECT_NE(std::find(table.begin(), table.end(), std::string(*band) + " DATA"), table.end());
    }
}

TEST_F(WsjtxContactTest, WhatIsNotLoggedAndWhatTheNoticeSays) {
    const in_addr loopback{htonl(INADDR_LOOPBACK)};
    RepeatFilter repeats;
    QsoFields f;
    f.txFrequencyHz = 18'101'500;
    auto intake = TakeDatagram(QsoLoggedDatagram(f), loopback, true, repeats);
    EXPECT_EQ(std::get<Dropped>(intake).notice, "WSJT-X: K1ABC NOT logged: 18.1015 MHz");
    f.dxCall = "  ";
    EXPECT_EQ(std::get<NotLogged>(ContactOf(Read(f))), NotLogged::noCall);

    const std::string good = QsoLoggedDatagram(QsoFields{});
    intake = TakeDatagram(good, loopback, true, repeats);
    const auto& toLog = std::get<ToLog>(intake);
    EXPECT_EQ(LoggedNotice(toLog.contact), "WSJT-X: logged K1ABC, 20m DATA");
    repeats.Add(toLog.contact);
    EXPECT_EQ(std::get<Dropped>(TakeDatagram(good, loopback, true, repeats)).notice,
              "WSJT-X: K1ABC sent again, logged once");
    EXPECT_EQ(std::get<Dropped>(TakeDatagram(testing::WsjtxWriter().Header(5, 9).Bytes(), loopback,
                                             true, repeats))
                  .notice,
              "WSJT-X: dropped: schema not 2 or 3");
    in_addr lan{};
    inet_pton(AF_INET, "192.0.2.7", &lan);
    EXPECT_EQ(std::get<Dropped>(TakeDatagram(good, lan, false, repeats)).notice,
              "WSJT-X: dropped: from 192.0.2.7");
    EXPECT_TRUE(std::holds_alternative<NothingToDo>(
        TakeDatagram(testing::WsjtxWriter().Header(0).Bytes(), loopback, true, repeats)));
}

// A repeat is what would log the same call, time stamp and band/mode: the
// bytes of the datagram may differ where the line does not.
TEST_F(WsjtxContactTest, RepeatIsWhatTheLineHoldsNotTheDatagramsBytes) {
    const in_addr loopback{htonl(INADDR_LOOPBACK)};
    struct Case {
        const char* what;
        const char* firstCall;
        void (*change)(QsoFields&);
        bool repeat;
    };
    const Case cases[] = {
        {"the same message", "ZZ8SAME", [](QsoFields&) {}, true},
        {"a control character after the call", "ZZ8SAME", [](QsoFields& f) { f.dxCall += '\x01'; },
         true},
        {"a space after the call", "ZZ8SAME", [](QsoFields& f) { f.dxCall += ' '; }, true},
        {"DEL after the call", "ZZ8SAME", [](QsoFields& f) { f.dxCall += '\x7f'; }, true},
        {"a double quote in the call", "ZZ8SAME", [](QsoFields& f) { f.dxCall.insert(3, "\""); },
         true},
        {"a tenth character, past the nine kept", "ZZ8SAMEXY",
         [](QsoFields& f) { f.dxCall += 'Z'; }, true},
        {"another exchange", "ZZ8SAME", [](QsoFields& f) { f.exchangeReceived = "1D NH"; }, true},
        {"a millisecond later, the same second", "ZZ8SAME",
         [](QsoFields& f) { f.milliseconds += 1; }, true},
        {"another frequency on the band", "ZZ8SAME", [](QsoFields& f) { f.txFrequencyHz += 1500; },
         true},
        {"the next second", "ZZ8SAME", [](QsoFields& f) { f.milliseconds += 1000; }, false},
        {"another band", "ZZ8SAME", [](QsoFields& f) { f.txFrequencyHz = 7'075'500; }, false},
        {"another call", "ZZ8SAME", [](QsoFields& f) { f.dxCall = "ZZ8SAMF"; }, false},
        {"a space before the call", "ZZ8SAME", [](QsoFields& f) { f.dxCall = " ZZ8SAME"; }, false},
    };
    for (const Case& c : cases) {
        RepeatFilter repeats;
        QsoFields first;
        first.dxCall = c.firstCall;
        const auto taken = TakeDatagram(QsoLoggedDatagram(first), loopback, true, repeats);
        const WsjtxContact& logged = std::get<ToLog>(taken).contact;
        repeats.Add(logged);
        QsoFields again = first;
        c.change(again);
        const auto intake = TakeDatagram(QsoLoggedDatagram(again), loopback, true, repeats);
        if (!c.repeat) {
            EXPECT_TRUE(std::holds_alternative<ToLog>(intake)) << c.what;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Dropped>(intake)) << c.what;
        EXPECT_EQ(std::get<Dropped>(intake).notice,
                  "WSJT-X: " + logged.callSign + " sent again, logged once")
            << c.what;
    }
}

TEST(WsjtxRepeats, MemoryIsBoundedOldestFirst) {
    WsjtxContact a{
        .line = "", .callSign = "K1ABC", .stamp = "14:05:07 06-27-2026", .bandMode = "20m DATA"};
    RepeatFilter repeats(3);
    repeats.Add(a);
    repeats.Add(a);
    EXPECT_EQ(repeats.Remembered(), 1u);
    for (const char* call : {"K1ABD", "K1ABE", "K1ABF"}) {
        WsjtxContact other = a;
        other.callSign = call;
        repeats.Add(other);
        EXPECT_TRUE(repeats.Contains(other));
    }
    // Three newer ones pushed the first out.
    EXPECT_EQ(repeats.Remembered(), 3u);
    EXPECT_FALSE(repeats.Contains(a));
}

}  // namespace
}  // namespace qx::wsjtx
