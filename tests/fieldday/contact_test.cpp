// SPDX-License-Identifier: GPL-3.0-or-later
// Reading contacts back out of contact lines, the exchange, the rules table
// and the period.
#include "core/contact.h"

#include <gtest/gtest.h>

#include "core/contact_line.h"
#include "core/period.h"
#include "core/sections.h"
#include "core/station.h"

namespace qx::fd {
namespace {

TEST(ContactLine, ReadsBackWhatTheLoggerComposes) {
    const std::string line = ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "1.25m DATA", "Y");
    auto parsed = ParseContactLine(line);
    ASSERT_TRUE(std::holds_alternative<LoggedContact>(parsed));
    const LoggedContact& contact = std::get<LoggedContact>(parsed);
    EXPECT_EQ(contact.Call(), "W1AW");
    EXPECT_EQ(contact.ExchangeText(), "3A CT");
    EXPECT_EQ(contact.Band(), "1.25m");
    EXPECT_EQ(contact.LogMode(), "DATA");
    EXPECT_EQ(contact.QslAnswer(), 'Y');
    EXPECT_EQ(date::format("%F %T", contact.Local()), "2026-06-27 14:05:07");
}

TEST(ContactLine, ErrorsNameWhatIsWrong) {
    struct Case {
        std::string line;
        std::string message;
    };
    const std::string stamp = "14:05:07 06-27-2026";
    const Case cases[] = {
        {ContactLine("", "3A CT", stamp, "20m CW", "Y"), "empty call sign"},
        {ContactLine("W1AW", "3A CT", stamp, "20m FM", "Y"),
         "band/mode \"20m FM\" is not one of the 44"},
        {ContactLine("W1AW", "3A CT", stamp, "20m cw", "Y"),
         "band/mode \"20m cw\" is not one of the 44"},
        {ContactLine("W1AW", "3A CT", "14:05:07 02-30-2026", "20m CW", "Y"),
         "time/date \"14:05:07 02-30-2026\" does not parse"},
        {ContactLine("W1AW", "3A CT", "24:00:01 06-27-2026", "20m CW", "Y"),
         "time/date \"24:00:01 06-27-2026\" does not parse"},
        {ContactLine("W1AW", "3A CT", "1:05:07 06-27-2026 ", "20m CW", "Y"),
         "time/date \"1:05:07 06-27-2026 \" does not parse"},
        // A stamp of another length shifts the columns after it.
        {ContactLine("W1AW", "3A CT", "14:05:07 06-27-20261", "20m CW", "Y"),
         "not a contact line (its columns do not match the logger's)"},
        {ContactLine(std::string("W1AW\0", 5), "3A CT", stamp, "20m CW", "Y"),
         "a control character (byte 0x00) in column 5"},
        {ContactLine("W1AW", "3A\tCT", stamp, "20m CW", "Y"),
         "a control character (byte 0x09) in column 14"},
        {ContactLine("W1AW", "3A CT", stamp, "20m CW", "Y\x7f"),
         "a control character (byte 0x7F) in column 66"},
        {"W1AW", "not a contact line (its columns do not match the logger's)"},
        {"", "not a contact line (its columns do not match the logger's)"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseContactLine(c.line);
        ASSERT_TRUE(std::holds_alternative<LineError>(parsed)) << c.line;
        EXPECT_EQ(std::get<LineError>(parsed).message, c.message) << c.line;
    }
}

TEST(ContactLine, MidnightRoundedUpIsTheNextDay) {
    auto local = ParseStamp("24:00:00 06-27-2026");
    ASSERT_TRUE(local);
    EXPECT_EQ(date::format("%F %T", *local), "2026-06-28 00:00:00");
}

// The contact keeps its stamp in a few bytes: every stamp a line can hold,
// before 1970 and at the ends of the four-digit years, reads back whole.
TEST(ContactLine, KeepsEveryStampALineCanHold) {
    for (const std::string stamp :
         {"14:05:07 06-27-2026", "00:00:00 01-01-0000", "23:59:59 12-31-1969",
          "00:00:00 01-01-1970", "24:00:00 12-31-9999", "12:00:00 02-29-2400"}) {
        auto parsed = ParseContactLine(ContactLine("W1AW", "3A CT", stamp, "20m CW", "Y"));
        ASSERT_TRUE(std::holds_alternative<LoggedContact>(parsed)) << stamp;
        EXPECT_EQ(std::get<LoggedContact>(parsed).Local(), *ParseStamp(stamp)) << stamp;
    }
}

// Only an answer of one character is one the ADIF can say.
TEST(ContactLine, TheQslAnswerIsKeptWhenItIsOneCharacter) {
    const std::pair<std::string, char> cases[] = {
        {"Y", 'Y'}, {"n", 'n'}, {"YES", '\0'}, {"", '\0'}, {"Y ", '\0'}};
    for (const auto& [answer, kept] : cases) {
        auto parsed =
            ParseContactLine(ContactLine("W1AW", "3A CT", "14:05:07 06-27-2026", "20m CW", answer));
        ASSERT_TRUE(std::holds_alternative<LoggedContact>(parsed)) << answer;
        EXPECT_EQ(std::get<LoggedContact>(parsed).QslAnswer(), kept) << answer;
    }
}

TEST(Exchange, ClassAndSection) {
    struct Case {
        std::string logged;
        std::optional<std::string> fieldDayClass, section;
    };
    const Case cases[] = {
        {"3A CT", "3A", "CT"},
        {"3a ct", "3A", "CT"},
        {" 12F  ONS", "12F", "ONS"},
        {"1DNH", "1D", "NH"},
        {"2B DX", "2B", "DX"},
        {"1E XX", {}, {}},
        {"0A CT", {}, {}},
        {"3G CT", {}, {}},
        {"3A", {}, {}},
        {"CT", {}, {}},
        {"", {}, {}},
        {"3A MAR", {}, {}},
        {"20A TER", "20A", "TER"},
        {"1B GH", "1B", "GH"},
        {"03A CT", {}, {}},
    };
    for (const Case& c : cases) {
        auto exchange = ParseExchange(c.logged);
        ASSERT_EQ(exchange.has_value(), c.fieldDayClass.has_value()) << c.logged;
        if (!exchange) continue;
        EXPECT_EQ(exchange->FieldDayClass(), *c.fieldDayClass) << c.logged;
        EXPECT_EQ(exchange->Section(), *c.section) << c.logged;
    }
}

TEST(Sections, EightyFiveOfThemEachOnce) {
    std::vector<std::string_view> sorted = Sections();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(Sections().size(), 71u + 14u);  // ARRL, then RAC
}

TEST(Rules, PointsBandsAndMultiplier) {
    const FieldDayRules& rules = CurrentRules();
    EXPECT_EQ(QsoPoints(rules, FieldDayMode::phone), 1);
    EXPECT_EQ(QsoPoints(rules, FieldDayMode::cw), 2);
    EXPECT_EQ(QsoPoints(rules, FieldDayMode::digital), 2);
    EXPECT_EQ(FindBand(rules, "30m"), nullptr);
    ASSERT_NE(FindBand(rules, "1.25m"), nullptr);
    EXPECT_EQ(FindBand(rules, "1.25m")->cabrilloFrequency, "222");

    struct Case {
        double watts;
        PowerSource source;
        int multiplier;
    };
    const Case cases[] = {
        {5, PowerSource::battery, 5},     {5, PowerSource::solar, 5},
        {5, PowerSource::other, 5},       {5, PowerSource::generator, 2},
        {5, PowerSource::commercial, 2},  {5.5, PowerSource::battery, 2},
        {100, PowerSource::battery, 2},   {100, PowerSource::commercial, 2},
        {101, PowerSource::generator, 1}, {150, PowerSource::battery, 1},
    };
    for (const Case& c : cases) {
        Station station;
        station.powerWatts = c.watts;
        station.powerSource = c.source;
        EXPECT_EQ(PowerMultiplier(rules, station), c.multiplier)
            << c.watts << " W " << PowerSourceName(c.source);
    }
}

TEST(Period, FourthFullWeekendOfJune) {
    const std::pair<int, std::string> cases[] = {
        {2023, "2023-06-24 18:00 to 2023-06-25 20:59"},
        {2024, "2024-06-22 18:00 to 2024-06-23 20:59"},  // June 1 is a Saturday
        {2025, "2025-06-28 18:00 to 2025-06-29 20:59"},
        {2026, "2026-06-27 18:00 to 2026-06-28 20:59"},
    };
    for (const auto& [year, text] : cases) {
        const Period period = DefaultPeriod(CurrentRules(), year);
        EXPECT_EQ(MinuteText(period.first) + " to " + MinuteText(period.last), text) << year;
    }
    const Period period = DefaultPeriod(CurrentRules(), 2026);
    using std::chrono::seconds;
    EXPECT_FALSE(period.Contains(period.first - seconds{1}));
    EXPECT_TRUE(period.Contains(period.first));
    EXPECT_TRUE(period.Contains(period.last + seconds{59}));
    EXPECT_FALSE(period.Contains(period.last + seconds{60}));
}

}  // namespace
}  // namespace qx::fd
