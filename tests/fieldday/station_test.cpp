// SPDX-License-Identifier: GPL-3.0-or-later
// The station file: what it accepts, and the message for each mistake.
#include "core/station.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "fieldday/station_log.h"
#include "tests/fieldday/club_fixture.h"

namespace qx::fd {
namespace {

const std::string kMinimal =
    "call = \"W1AW\"\nclass = \"2F\"\nsection = \"CT\"\npower_watts = 5\n"
    "power_source = \"battery\"\n";

// Turns the exception into a string so that cases can compare messages. A text that parses gives
// "(no error)", which shows up in the failed comparison. Only StationError is caught; another
// exception type leaves the helper and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseStation(text, "station.toml");
    } catch (const StationError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(StationFile, TheClubFileAndItsDefaults) {
    const Station station = testing::ClubStation();
    EXPECT_EQ(station.call, "W1XYZ");
    EXPECT_EQ(station.operators.size(), 3u);
    EXPECT_EQ(station.address.size(), 2u);
    EXPECT_EQ(station.soapbox, std::vector<std::string>{"Three laptops, one entry."});
    EXPECT_TRUE(station.bonuses.empty());
    EXPECT_EQ(station.ledger.size(), 5u);
    EXPECT_EQ(station.participants, 14);
    // at() throws when the station is absent, so a missing table fails the test here instead of
    // adding an empty entry.
    EXPECT_EQ(*station.stations.at("club-b").timeZone, "UTC");
    EXPECT_EQ(station.stations.at("club-c").clockOffset, -std::chrono::minutes{62});
    EXPECT_EQ(station.stations.at("club-gota").call, "N1GTA");
    EXPECT_TRUE(station.warnings.empty());

    const Station minimal = ParseStation(kMinimal, "station.toml");
    EXPECT_EQ(minimal.phoneMode, "SSB");
    EXPECT_EQ(minimal.dataMode, "FT8");
    // Neither key is in the minimal text, so both stay unset, unlike the phone and data modes,
    // which get default values.
    EXPECT_FALSE(minimal.timeZone);
    EXPECT_FALSE(minimal.period);
    EXPECT_EQ(PowerMultiplier(CurrentRules(), minimal), 5);
}

TEST(StationFile, ThePeriodAsTextOrAsATomlTime) {
    for (const std::string& period :
         {std::string(
              "period_start = \"2026-06-27T17:00:00Z\"\nperiod_end = \"2026-06-28T19:59:00Z\"\n"),
          std::string(
              "period_start = 2026-06-27T17:00:00Z\nperiod_end = 2026-06-28T19:59:00Z\n")}) {
        const Station station = ParseStation(kMinimal + period, "station.toml");
        // ASSERT, because the next lines dereference the period. A failure ends the whole test, so
        // a second form still waiting in the loop is not tried.
        ASSERT_TRUE(station.period) << period;
        EXPECT_EQ(MinuteText(station.period->first), "2026-06-27 17:00") << period;
        EXPECT_EQ(MinuteText(station.period->last), "2026-06-28 19:59") << period;
    }
}

TEST(StationFile, EachMistakeNamesTheFileTheLineAndWhatIsAllowed) {
    struct Case {
        std::string text;
        std::string message;  // the start of the message
    };
    const Case cases[] = {
        {kMinimal + "clas = \"3A\"\n",
         "station.toml:6: unknown key \"clas\"; allowed: call, class"},
        {"call = \"W1AW\"\n",
         "station.toml:1: missing key \"class\"; required: call, class, section"},
        {kMinimal + "club = 7\n", "station.toml:6: club must be a text"},
        {"call = \"W1AW K1ABC\"\n", "station.toml:1: call must be one call sign, like \"W1AW\""},
        {"call = \"W1AW\"\nclass = \"3G\"\n",
         "station.toml:2: class \"3G\" is not a Field Day class"},
        {"call = \"W1AW\"\nclass = \"3A\"\nsection = \"MAR\"\n",
         "station.toml:3: section \"MAR\" is not an ARRL/RAC section; allowed: DE EPA"},
        {kMinimal + "power_source = \"wind\"\n", "station.toml:6: "},
        {"call = \"W1AW\"\nclass = \"3A\"\nsection = \"CT\"\npower_watts = -1\n",
         "station.toml:4: power_watts must be a number of watts above 0 and at most 1500"},
        {"call = \"W1AW\"\nclass = \"3A\"\nsection = \"CT\"\npower_watts = nan\n",
         "station.toml:4: power_watts must be a number of watts above 0 and at most 1500"},
        {"call = \"W1AW\"\nclass = \"3A\"\nsection = \"CT\"\npower_watts = 100\n"
         "power_source = \"wind\"\n",
         "station.toml:5: power_source \"wind\" is not allowed; allowed: commercial, generator, "
         "battery, solar, other"},
        {kMinimal + "time_zone = \"America/Newyork\"\n",
         "station.toml:6: time_zone \"America/Newyork\" is not a known zone"},
        {kMinimal + "phone_mode = \"USB\"\n",
         "station.toml:6: phone_mode \"USB\" is not allowed; allowed: SSB, AM, FM, DIGITALVOICE"},
        {kMinimal + "period_start = \"2026-06-27T18:00:00Z\"\n",
         "station.toml:6: period_start needs period_end too"},
        {kMinimal + "period_start = \"2026-06-27 18:00\"\nperiod_end = \"2026-06-28T20:59:00Z\"\n",
         "station.toml:6: period_start must be a UTC time like \"2026-06-27T18:00:00Z\""},
        {kMinimal + "operators = \"W1AW\"\n",
         "station.toml:6: operators must be a list of texts, like [\"W1AW\", \"K1ABC\"]"},
        {kMinimal + "address = [\"1 Main St\", 6111]\n",
         "station.toml:6: address must be a text or a list of texts, like [\"1 Main St\", "
         "\"Newington, CT 06111\"]"},
        {kMinimal + "[[bonus]]\nname = \"Public location\"\npoint = 100\n",
         "station.toml:8: unknown key \"point\" in [[bonus]]; allowed: name, points"},
        {kMinimal + "[[bonus]]\nname = \"Public location\"\n",
         "station.toml:6: [[bonus]] needs points"},
        {kMinimal + "soapbox = \"\"\"\nTwo lines\nQSO: 14000 CW\"\"\"\n",
         "station.toml:6: soapbox holds a control character (a line break, a tab); each text is "
         "one line"},
        {kMinimal + "[[bonus]]\nname = \"GOTA\\tbonus\"\npoints = 100\n",
         "station.toml:7: name holds a control character"},
        {kMinimal + "call = \"K1ABC\"\n", "station.toml:6: "},    // a key twice
        {"call = \"W1AW\nclass = \"3A\"\n", "station.toml:1: "},  // unterminated text
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.text);
        // Only the start is compared, so an expectation may stop before a long list of allowed
        // values. substr clamps its length, so a shorter message such as "(no error)" fails the
        // comparison without throwing.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.text;
    }
}

TEST(StationFile, TextsAreHeldInCodePage850) {
    const Station station = ParseStation(kMinimal +
                                             "club = \"Club de radio de Qu\u00e9bec\"\n"
                                             "address = [\"Z\u00fcrich\"]\n"
                                             "[[bonus]]\nname = \"Publicit\u00e9\"\npoints = 100\n",
                                         "station.toml");
    // The literal is split because a hex escape takes in every hex digit after it: b, e and c
    // would all join \x82. In "Z\x81rich" the r is no hex digit, so no split is needed.
    EXPECT_EQ(station.club,
              "Club de radio de Qu\x82"
              "bec");
    EXPECT_EQ(station.address, std::vector<std::string>{"Z\x81rich"});
    EXPECT_EQ(station.bonuses.at(0).name, "Publicit\x82");
    // A character without a byte in the code page refuses the file instead of being replaced, and
    // the message quotes the text as it was written, in UTF-8.
    EXPECT_EQ(ErrorOf(kMinimal + "name = \"\u0141ukasz\"\n"),
              "station.toml:6: name \"\u0141ukasz\" has a character that code page 850, the "
              "log's character set, has no byte for");
}

// "# key = ..." or "# [table]": an example line of init's file.
bool IsCommentedExample(const std::string& line) {
    // rfind with position 0 can match only at the start of the line, so this is a "starts with"
    // test.
    if (line.rfind("# ", 0) != 0) return false;
    if (line.size() > 2 && line[2] == '[') return true;
    std::size_t end = 2;
    while (end < line.size() &&
           (std::islower(static_cast<unsigned char>(line[end])) ||
            std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
    // For "# call = ..." the scan stops at index 6, where " = " follows. Prose such as "# each
    // line" also stops at 6, but " li" follows, and a capital letter stops it at 2, before any
    // key. end is at most the line's length, so compare cannot throw.
    return end > 2 && line.compare(end, 3, " = ") == 0;
}

// Every line of init's file is commented out: as written it is refused for
// its first missing key; with every example uncommented it is valid, and the
// examples left as they are get a warning.
TEST(StationFile, TheFileInitWritesHoldsItsExamplesCommentedOut) {
    // 34 is the length of the expected text; change both together.
    EXPECT_EQ(ErrorOf(StationTemplate()).substr(0, 34), "station.toml:1: missing key \"call\"");
    std::string uncommented;
    std::istringstream lines(StationTemplate());
    for (std::string line; std::getline(lines, line);) {
        const bool example = IsCommentedExample(line);
        // Only the two characters "# " go. Prose keeps its mark and stays a TOML comment.
        uncommented += (example ? line.substr(2) : line) + "\n";
    }
    const Station station = ParseStation(uncommented, "station.toml");
    EXPECT_EQ(station.call, "W1AW");
    EXPECT_EQ(station.powerSource, PowerSource::generator);
    EXPECT_EQ(station.stations.at("c").clockOffset, -std::chrono::minutes{62});
    EXPECT_TRUE(station.stations.at("gota").gota);
    // Compared with the rules' own count, so a bonus added to the rules must also turn up in the
    // ledger read from the template.
    EXPECT_EQ(station.ledger.size(), CurrentRules().bonuses.size());
    ASSERT_EQ(station.warnings.size(), 2u);
    EXPECT_EQ(station.warnings[0],
              "station.toml: warning: [[bonus]] \"Something the rules added\": its 100 points are "
              "not checked against the rules; the [bonuses] ledger checks the bonuses the rules "
              "name");
    EXPECT_EQ(station.warnings[1],
              "station.toml: warning: call, club, name, address, email still hold the example "
              "of quorvex-fd init; put in the station's own");
}

// A file that is no log, a directory and a missing file must all give InputError. The last line
// reads a real log through the same FixturePath, so a wrong fixture folder cannot make the test
// pass.
TEST(StationLogFile, NotAQuorvexLogAndUnreadableFiles) {
    EXPECT_THROW(ReadStationLog(testing::FixturePath("fixtures/station.toml")), InputError);
    EXPECT_THROW(ReadStationLog(testing::FixturePath("fixtures")), InputError);
    EXPECT_THROW(ReadStationLog(testing::FixturePath("fixtures/no-such.log")), InputError);
    EXPECT_EQ(ReadStationLog(testing::FixturePath("fixtures/club-c.log")).entries.size(), 6u);
}

}  // namespace
}  // namespace qx::fd

namespace qx::fd {
namespace {

// Every power source used is listed; the multiplier goes by mains or a
// generator when one of them is used.
TEST(StationFile, EveryPowerSourceUsed) {
    const std::string base = "call = \"W1AW\"\nclass = \"2A\"\nsection = \"CT\"\npower_watts = 5\n";
    const Station solar = ParseStation(base + "power_source = [\"solar\", \"battery\"]\n", "s");
    EXPECT_EQ(solar.powerSources.size(), 2u);
    EXPECT_EQ(PowerMultiplier(CurrentRules(), solar), 5);
    const Station mixed = ParseStation(base + "power_source = [\"solar\", \"generator\"]\n", "s");
    // The generator decides although solar is listed first. At the same 5 watts the multiplier
    // falls from 5 to 2.
    EXPECT_EQ(mixed.powerSource, PowerSource::generator);
    EXPECT_EQ(PowerMultiplier(CurrentRules(), mixed), 2);
    EXPECT_EQ(ErrorOf(base + "power_source = [\"solar\", \"wind\"]\n"),
              "station.toml:5: power_source \"wind\" is not allowed; allowed: commercial, "
              "generator, battery, solar, other");
}

}  // namespace
}  // namespace qx::fd
