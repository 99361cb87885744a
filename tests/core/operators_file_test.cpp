// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operators_file.h"

#include <gtest/gtest.h>

#include "core/contact.h"

namespace qx::fd {
namespace {

// Takes the parsed value without testing it, so a stamp passed here must be one that ParseStamp
// accepts.
date::local_seconds At(std::string_view stamp) { return *ParseStamp(stamp); }

// Writes each sign-on as a line, parses that line and compares the whole record, so a field lost
// on either side shows up.
TEST(OperatorsFile, EachLineReadsBackAsItWasWritten) {
    const SignOn cases[] = {
        {.local = At("18:02:11 06-28-2025"), .call = "K1ABC"},
        {.local = At("18:40:00 06-28-2025"),
         .call = "KD2YTH",
         .logger = "K1ABC",
         .youth = true,
         .coach = "W1XYZ"},
        {.local = At("22:00:00 06-28-2025")},  // nobody
    };
    for (const SignOn& signOn : cases) {
        const OperatorsFile file = ParseOperatorsFile(OperatorsLine(signOn));
        // An assertion that stops the test, because the next line indexes signOns[0].
        ASSERT_EQ(file.signOns.size(), 1u) << OperatorsLine(signOn);
        EXPECT_EQ(file.signOns[0], signOn) << OperatorsLine(signOn);
        EXPECT_TRUE(file.errors.empty());
    }
    // The round trip would still pass if writer and reader changed their format together; this
    // literal pins the order and spelling of the fields.
    EXPECT_EQ(OperatorsLine(cases[1]),
              "18:40:00 06-28-2025 KD2YTH logger=K1ABC youth coach=W1XYZ\n");
}

// Joins the cases into one text and parses it once, then walks signOns and errors with a counter
// each, in the order of the cases.
TEST(OperatorsFile, ABadLineIsNamedByNumberAndTheRestAreRead) {
    struct Case {
        std::string_view line;
        std::string_view message;  // empty: a good line
    };
    // The first three cases must stay first and in this order: the end of the test looks for youth
    // in signOns[1] and the coach in signOns[2].
    const Case cases[] = {
        {"18:02:11 06-28-2025 k1abc", ""},
        {"18:02:11 06-28-2025   K1ABC   youth  \r", ""},
        {"18:02:11 06-28-2025\tK1ABC coach=w1xyz", ""},
        {"", ""},
        {"# the club's note", ""},
        {"18:02 06-28-2025 K1ABC", "bad time stamp"},
        {"25:00:00 06-28-2025 K1ABC", "bad time stamp"},
        {"18:02:11 13-28-2025 K1ABC", "bad time stamp"},
        {"18:02:11 06-28-2025", "no operator"},
        {"18:02:11 06-28-2025 K1 ABC", "unknown field"},
        {"18:02:11 06-28-2025 ABC", "bad operator call"},
        {"18:02:11 06-28-2025 K1ABCDEFGHIJ", "bad operator call"},
        {"18:02:11 06-28-2025 K1ABC logger=", "bad call"},
        {"18:02:11 06-28-2025 K1ABC old=yes", "unknown field"},
        {"18:02:11 06-28-2025 - youth", "nobody signed on"},
        {"18:02:11 06-28-2025 K1ABC\x01", "control character"},
        {"K1ABC", "no time stamp"},
    };
    std::string text;
    // One newline for each case makes case i line i + 1 of the text; a case with a newline inside
    // would shift the numbers after it.
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    const OperatorsFile file = ParseOperatorsFile(text);
    std::size_t good = 0, error = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.message.empty()) {
            if (c.line.empty() || c.line[0] == '#') continue;
            ASSERT_LT(good, file.signOns.size()) << c.line;
            EXPECT_EQ(file.signOns[good].call, "K1ABC") << c.line;
            ++good;
            continue;
        }
        ASSERT_LT(error, file.errors.size()) << c.line;
        EXPECT_EQ(file.errors[error].line, i + 1) << c.line;
        EXPECT_NE(file.errors[error].message.find(c.message), std::string::npos)
            << c.line << ": " << file.errors[error].message;
        ++error;
    }
    // The totals catch a surplus entry that the loop would not reach: 3 sign-ons and 12 errors
    // from 17 lines.
    EXPECT_EQ(good, file.signOns.size());
    EXPECT_EQ(error, file.errors.size());
    EXPECT_TRUE(file.signOns[1].youth);
    EXPECT_EQ(file.signOns[2].coach, "W1XYZ");
}

TEST(OperatorsFile, TheSignOnAtATimeIsTheLastAtOrBeforeIt) {
    // Given out of order on purpose. The sort must also keep the two 21:00:00 entries in the order
    // given, or N2OLD would win over its correction.
    const std::vector<SignOn> byTime = SortedByTime({
        {.local = At("19:00:00 06-28-2025"), .call = "KD2YTH"},
        {.local = At("18:00:00 06-28-2025"), .call = "K1ABC"},
        {.local = At("20:00:00 06-28-2025")},
        {.local = At("21:00:00 06-28-2025"), .call = "N2OLD"},
        // A second line at the same time corrects the first.
        {.local = At("21:00:00 06-28-2025"), .call = "N2NEW"},
    });
    struct Case {
        std::string_view stamp;
        std::string_view call;  // empty: nobody
    };
    const Case cases[] = {
        {"17:59:59 06-28-2025", ""},  // before the first sign-on
        {"18:00:00 06-28-2025", "K1ABC"},  {"18:59:59 06-28-2025", "K1ABC"},
        {"19:00:00 06-28-2025", "KD2YTH"},  // exactly at the change: the new operator
        {"20:30:00 06-28-2025", ""},        // signed off
        {"21:00:00 06-28-2025", "N2NEW"},  {"12:00:00 06-29-2025", "N2NEW"},
    };
    for (const Case& c : cases) {
        const SignOn* signOn = SignOnAt(byTime, At(c.stamp));
        // A null pointer and a sign-on with an empty call both turn into the empty text, so
        // 17:59:59 and 20:30:00 compare alike as nobody.
        EXPECT_EQ(signOn ? signOn->call : std::string(), c.call) << c.stamp;
    }
}

}  // namespace
}  // namespace qx::fd
