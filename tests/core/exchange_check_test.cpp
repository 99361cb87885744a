// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange and the call as typed: what can still become an exchange or a
// call, what cannot, and the sections offered for one that cannot be.
#include "core/exchange_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sections.h"

namespace qx::fd {
namespace {

using Verdict = TypedExchange::Verdict;

TEST(TypedExchange, ReadsWhatCanStillBeAnExchange) {
    const struct {
        const char* typed;
        Verdict verdict;
    } cases[] = {
        {"", Verdict::fine},
        {"   ", Verdict::fine},
        {"3A CT", Verdict::fine},
        {"3a ct", Verdict::fine},
        {" 3A  CT ", Verdict::fine},
        {"3ACT", Verdict::fine},
        {"12F STX", Verdict::fine},
        {"1D DX", Verdict::fine},
        {"1d dx", Verdict::fine},
        {"3", Verdict::incomplete},
        {"12", Verdict::incomplete},
        {"3A", Verdict::incomplete},
        {"3A C", Verdict::incomplete},   // CO, CT
        {"3A D", Verdict::incomplete},   // DE, DX
        {"3A ON", Verdict::incomplete},  // ONE, ONN, ONS
        {"0A CT", Verdict::badClass},
        {"3G CT", Verdict::badClass},
        {"3 CT", Verdict::incomplete},  // read as Field Day reads it: class 3C, then T
        {"CT 3A", Verdict::badClass},
        {"A", Verdict::badClass},
        {"123456789A CT", Verdict::badClass},  // longer than the columns leave
        {"3A ONT", Verdict::badSection},       // retired in 2012
        {"3A GTA", Verdict::badSection},       // retired in 2023
        {"3A MAR", Verdict::badSection},
        {"3A XYZ", Verdict::badSection},
        {"3A CTT", Verdict::badSection},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedExchange(c.typed).verdict, c.verdict) << '"' << c.typed << '"';
    EXPECT_EQ(ReadTypedExchange("3 CT").fieldDayClass, "3C");
    EXPECT_EQ(ReadTypedExchange("3a ont").section, "ONT");
}

TEST(TypedExchange, EverySectionOfTheYearAndDxIsAWholeExchange) {
    for (std::string_view section : Sections()) {
        EXPECT_EQ(ReadTypedExchange("2A " + std::string(section)).verdict, Verdict::fine)
            << section;
        std::string lower(section);
        for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(ReadTypedExchange("2a" + lower).verdict, Verdict::fine) << lower;
    }
}

TEST(NearestSections, RetiredSectionsGiveTheirSuccessorsThenTheNearest) {
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(NearestSections("ONT", 4), (Names{"ONE", "ONN", "ONS", "GH"}));
    EXPECT_EQ(NearestSections("ont", 8), (Names{"ONE", "ONN", "ONS", "GH"}));
    EXPECT_EQ(NearestSections("GTA", 1), (Names{"GH"}));
    EXPECT_EQ(NearestSections("MAR", 3), (Names{"NB", "NS", "PE"}));
    EXPECT_EQ(NearestSections("NWT", 1), (Names{"TER"}));
    // One edit: letters swapped first (TN is one change away), then the same first letter.
    EXPECT_EQ(NearestSections("TC", 1), (Names{"CT"}));
    EXPECT_EQ(NearestSections("CTT", 1), (Names{"CT"}));
    EXPECT_EQ(NearestSections("EMAA", 1), (Names{"EMA"}));
    EXPECT_EQ(NearestSections("XD", 2), (Names{"DX", "ND"}));
    // Two edits away only when nothing is nearer; nothing farther.
    EXPECT_EQ(NearestSections("OXT", 2), (Names{"OH", "OR"}));
    EXPECT_TRUE(NearestSections("QWERTY", 8).empty());
    EXPECT_TRUE(NearestSections(std::string(200, 'Z'), 8).empty());
}

TEST(TypedCall, ACallHasLettersDigitsAndSlashesAndADigit) {
    using CallVerdict = TypedCall::Verdict;
    const struct {
        const char* typed;
        bool whole;
        CallVerdict verdict;
        char character;
    } cases[] = {
        {"", true, CallVerdict::fine, 0},
        {"W1AW", true, CallVerdict::fine, 0},
        {"w1aw  ", true, CallVerdict::fine, 0},
        {"VE3/K1ABC", true, CallVerdict::fine, 0},
        {"W1AW/4", true, CallVerdict::fine, 0},
        {"WAW", false, CallVerdict::fine, 0},  // still being typed
        {"WAW", true, CallVerdict::noDigit, 0},
        {"W1-AW", false, CallVerdict::badCharacter, '-'},
        {"W1 AW", false, CallVerdict::badCharacter, ' '},
        {"W1AW\x82", false, CallVerdict::badCharacter, '\x82'},  // e acute in code page 850
    };
    for (const auto& c : cases) {
        const TypedCall typed = ReadTypedCall(c.typed, c.whole);
        EXPECT_EQ(typed.verdict, c.verdict) << '"' << c.typed << '"';
        EXPECT_EQ(typed.character, c.character) << '"' << c.typed << '"';
    }
}

}  // namespace
}  // namespace qx::fd
