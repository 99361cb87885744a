// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contact_line.h"
#include "platform/text/text.h"

namespace qx {
namespace {

using namespace std::string_literals;
using Entries = std::vector<std::string>;

std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    Entries expected;
};

TEST(LogReader, ReadsEntriesByTheRule) {
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"only spaces", "     ", {}},
        {"entries as written", "\"A  B  \"\r\n\"  C\"\r\n", {"A  B  ", "  C"}},
        {"commas and line ends inside quotes", "\"A,B\r\nC\"\r\n", {"A,B\r\nC"}},
        {"blank line is an empty entry", "\"A\"\r\n\r\n\"B\"\r\n", {"A", "", "B"}},
        {"no final line end", "\"A\"\r\n\"B\"", {"A", "B"}},
        {"unclosed quote runs to the end", "\"A\r\nB", {"A\r\nB"}},
        {"NUL dropped inside quotes", "\"A\0B\"\r\n"s, {"AB"}},
        {"NUL kept outside quotes", "A\0B\r\n"s, {"A\0B"s}},
        {"spaces then a comma after the closing quote", "\"A\"   ,\"B\"\r\n", {"A", "B"}},
        {"lone CR after the closing quote", "\"A\"\r\"B\"", {"A", "B"}},
        {"LF alone after the closing quote begins the next entry",
         "\"A\"\n\"B\"\n",
         {"A", "\"B\""}},
        {"unquoted line split at commas",
         "W1A, 2A,\t14:05 ,20m CW\r\n",
         {"W1A", "2A", "14:05", "20m CW"}},
        {"leading tabs dropped, trailing spaces removed",
         "\t\tAB  \r\n \tCD\t\r\n",
         {"AB", "CD\t"}},
        {"LF inside an unquoted entry dropped", "A\nB\r\nC", {"AB", "C"}},
        {"LFs and tabs before the first byte dropped", "\n\t\n\tAB\r\n", {"AB"}},
        {"every LF inside dropped, a tab after one kept", "A\nB\n\tC,D", {"AB\tC", "D"}},
        {"spaces around a dropped LF trimmed at the end", "A \n \r\n", {"A"}},
        {"CR after a dropped LF does not end the entry", "A\n\rB\r\nC", {"A\rB", "C"}},
        {"Ctrl-Z ends the data", "\"A\"\r\n\x1A\"B\"\r\n", {"A"}},
        {"Ctrl-Z inside a quoted entry ends it", "\"A\x1A\"\r\n\"B\"\r\n", {"A"}},
        {"spaces before an entry are skipped", "   \"A\"\r\n   B\r\n", {"A", "B"}},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ReadLogEntries(c.bytes), c.expected) << c.name << ": " << Printable(c.bytes);
    }
}

// A line with a quote and a comma has no entry that reads back as it: the
// quote is written as a single quote, once; the line then reads back whole.
TEST(LogReader, QuoteAndCommaInALineBecomeASingleQuote) {
    const std::string line = ContactLine("W1\"A", "2A,3B", "14:05:09 06-24-2023", "20m CW", "Y");
    const std::string once = ContactLine("W1'A", "2A,3B", "14:05:09 06-24-2023", "20m CW", "Y");
    EXPECT_EQ(ReadLogEntries(LogEntry(line) + LogEntry("K9Z")), (Entries{once, "K9Z"}));
    EXPECT_EQ(LogEntry(once), LogEntry(line));
}

TEST(LogReader, QuoteThenSpacesLosesTheSpaces) {
    EXPECT_EQ(ReadLogEntries("\"AB\"   CD  \r\n"), (Entries{"AB", "CD"}));
}

TEST(LogReader, CutsEntriesAtTheLongestText) {
    const std::string longText(kMaxTextLength + 100, 'x');
    const std::string exact(kMaxTextLength, 'x');
    EXPECT_EQ(ReadLogEntries(LogEntry(longText) + LogEntry("B")), (Entries{exact, "B"}));
    EXPECT_EQ(ReadLogEntries(longText + "\r\nB"), (Entries{exact, "B"}));
    EXPECT_EQ(ReadLogEntries(LogEntry(exact)), (Entries{exact}));
}

TEST(LogReader, ReadsBackWhatIsWritten) {
    const Entries lines = {ContactLine("W1A", "2A", "14:05:09 06-24-2023", "20m CW", "Y"),
                           ContactLine("", "", "", "", ""), "  leading and trailing  ",
                           "with, commas"};
    std::string bytes;
    for (const std::string& line : lines) bytes += LogEntry(line);
    EXPECT_EQ(ReadLogEntries(bytes), lines);
}

// Whatever the file ends with, an entry appended after the separator reads
// whole, and the entries before it read as they did.
TEST(LogReader, SeparatorLetsAnAppendedEntryReadWhole) {
    const ReadCase tails[] = {
        {"empty", "", {}},
        {"whole entry", "\"A\"\r\n", {}},
        {"torn quoted entry", "\"A\"\r\n\"B,C", {}},
        {"unquoted without line end", "A", {}},
        {"unquoted with trailing spaces", "A  ", {}},
        {"closing quote", "\"A\"", {}},
        {"closing quote and spaces", "\"A\"   ", {}},
        {"comma", "\"A\",", {}},
        {"lone CR after a quote", "\"A\"\r", {}},
        {"lone CR after unquoted text", "A\r", {}},
        {"lone CR then spaces", "A\r  ", {}},
        {"LF ending unquoted text", "A\n", {}},
        {"LF after a whole entry", "\"A\"\r\n\n", {}},
        {"CR kept after an LF", "A\n\r", {}},
        {"comma after an LF", "K7LF\n,", {}},
        {"LF then comma then spaces", "A\n,  ", {}},
        {"only spaces", "   ", {}},
        {"quote inside a line", "\"W1\"A\"\r\n", {}},
        {"empty quoted entry then a quote", "\"\"\"\r\n", {}},
    };
    for (const ReadCase& c : tails) {
        Entries expected = ReadLogEntries(c.bytes);
        expected.push_back("NEW");
        const std::string appended =
            c.bytes + std::string(SeparatorBeforeAppend(c.bytes)) + LogEntry("NEW");
        EXPECT_EQ(ReadLogEntries(appended), expected) << c.name << ": " << Printable(appended);
    }
    EXPECT_EQ(SeparatorBeforeAppend("\"A\"\r\n"), "");
    EXPECT_EQ(SeparatorBeforeAppend("\"A\"\r\n\"B"), "\"\r\n");
    EXPECT_EQ(SeparatorBeforeAppend("\"A\"\r\nB"), "\r\n");
}

TEST(LogReader, DataEndsAtTheFirstCtrlZ) {
    EXPECT_EQ(LogDataEnd("AB\x1A"
                         "C\x1A"),
              2u);
    EXPECT_EQ(LogDataEnd("ABC"), 3u);
}

// An unquoted entry is cut first and trimmed after; a composed line is cut
// to the same length, so what is written is what reloads.
TEST(LogReader, LongUnquotedEntryIsCutThenTrimmed) {
    const std::string entry = std::string(kMaxTextLength - 1, 'A') + "     B";
    EXPECT_EQ(ReadLogEntries(entry + "\r\n"), Entries{std::string(kMaxTextLength - 1, 'A')});

    const std::string line =
        ContactLine("W1AW", "2A", "14:05:09 06-24-2023", "20m CW", std::string(40000, 'Q'));
    ASSERT_EQ(line.size(), kMaxTextLength);
    EXPECT_EQ(ReadLogEntries(LogEntry(line)), Entries{line});
}

}  // namespace
}  // namespace qx
