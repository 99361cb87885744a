// SPDX-License-Identifier: GPL-3.0-or-later
// The settings: the file quorvex.toml and the command line over the defaults,
// the command line winning; one message and exit code 2 for a bad file, key or
// value; and the manual page's OPTIONS entries as the table gives them.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

StartUpSettings Read(const testing::TempDir& dir, std::vector<const char*> args) {
    args.insert(args.begin(), "quorvex");
    return ReadSettings(static_cast<int>(args.size()), args.data(), DefaultFileOps(), dir.path());
}

TEST(Settings, TheCommandLineWinsOverTheFileWhichWinsOverTheDefault) {
    testing::TempDir dir;
    EXPECT_EQ(Read(dir, {}).settings.printer, "");  // the build's printer
    testing::WriteFile(dir.File("quorvex.toml"), "# the club's printer\nprinter = \"cups:club\"\n");
    const StartUpSettings fromFile = Read(dir, {});
    EXPECT_FALSE(fromFile.answer.has_value());
    EXPECT_EQ(fromFile.settings.printer, "cups:club");
    EXPECT_EQ(Read(dir, {"--printer", "/dev/usb/lp0"}).settings.printer, "/dev/usb/lp0");
    EXPECT_EQ(Read(dir, {"--printer=cups:"}).settings.printer, "cups:");
    // A device in the file; a file standing in for the printer on the command line.
    testing::WriteFile(dir.File("quorvex.toml"), "printer = \"/dev/usb/lp0\"\n");
    EXPECT_EQ(Read(dir, {}).settings.printer, "/dev/usb/lp0");
    EXPECT_EQ(Read(dir, {"--printer", "report.txt"}).settings.printer, "report.txt");
}

TEST(Settings, ABadFileKeyOrValueIsOneMessageWithTheLineAndWhatIsAllowed) {
    struct Case {
        std::string file;
        std::vector<const char*> args;
        std::string message;  // the whole line, without "quorvex: " and the line end
    };
    const std::string printers = std::string(kPrinterChoice.words);
    std::string keys;
    for (const SettingKey& key : SettingKeys())
        keys += (keys.empty() ? "" : ", ") + std::string(key.name);
    keys += " and the tables [messages], [voice]";
    const Case cases[] = {
        {"\nprnter = \"x\"\n",
         {},
         "quorvex.toml:2: error: unknown key \"prnter\"; the keys are " + keys},
        {"printer = 5\n",
         {},
         "quorvex.toml:1: error: printer: takes a text in double quotes: " + printers},
        {"printer = \"\"\n",
         {},
         "quorvex.toml:1: error: printer: \"\" not allowed; DEST is " + printers},
        {"printer = \"cups:two words\"\n",
         {},
         "quorvex.toml:1: error: printer: \"cups:two words\" not allowed; DEST is " + printers},
        // The file reaches every laptop of a club: its printer is never a file.
        {"printer = \"quorvex.log\"\n",
         {},
         "quorvex.toml:1: error: printer: \"quorvex.log\": " + std::string(kSharedPrinterWords)},
        {"printer = \"/home/op/.bashrc\"\n",
         {},
         "quorvex.toml:1: error: printer: \"/home/op/.bashrc\": " +
             std::string(kSharedPrinterWords)},
        {"printer = \"/dev/../home/op/.bashrc\"\n",
         {},
         "quorvex.toml:1: error: printer: \"/dev/../home/op/.bashrc\": " +
             std::string(kSharedPrinterWords)},
        {"[printer]\n",
         {},
         "quorvex.toml:1: error: printer: takes a text in double quotes: " + printers},
        {"", {"--printer", ""}, "--printer \"\": not allowed; DEST is " + printers},
        {"", {"--printer", "cups:a/b"}, "--printer \"cups:a/b\": not allowed; DEST is " + printers},
        // The command line is checked even where it would win over a good file.
        // A control character in a value or key never reaches the terminal raw.
        {"printer = \"/dev/lp0\"\n",
         {"--printer=\x1b[2J"},
         "--printer \"\\u001B[2J\": not allowed; DEST is " + printers},
        {"printer = \"a\\u001b]0;x\\u0007\\u007f\"\n",
         {},
         "quorvex.toml:1: error: printer: \"a\\u001B]0;x\\u0007\\u007F\" not allowed; DEST is " +
             printers},
        {"\"\\u001b[2J\" = 1\n",
         {},
         "quorvex.toml:1: error: unknown key \"\\u001B[2J\"; the keys are " + keys},
        {"rig = \"\\u009b2J\\u00e9\"\n",
         {},
         std::string("quorvex.toml:1: error: rig: \"\\u009B2J\xc3\xa9\" not allowed; ") +
             "HOST[:PORT] is " + std::string(kRigAddress.words)},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        if (!c.file.empty()) testing::WriteFile(dir.File("quorvex.toml"), c.file);
        const StartUpSettings read = Read(dir, c.args);
        ASSERT_TRUE(read.answer.has_value()) << c.file;
        EXPECT_EQ(read.answer->exitCode, 2) << c.file;
        EXPECT_TRUE(read.answer->toStderr);
        EXPECT_EQ(read.answer->text, "quorvex: " + c.message + "\n") << c.file;
    }
    // A syntax error names its line too.
    testing::TempDir dir;
    testing::WriteFile(dir.File("quorvex.toml"), "printer = \"cups:\"\nprinter = = 3\n");
    const StartUpSettings read = Read(dir, {});
    ASSERT_TRUE(read.answer.has_value());
    EXPECT_EQ(read.answer->text.rfind("quorvex: quorvex.toml:2: error: ", 0), 0u)
        << read.answer->text;
    // The parser's own words quote the bytes it met: a control character
    // among them is escaped there too, and the message stays one line.
    for (const char* file : {"dupes = tr\x01\n", "dupes = tr\n\nu\n", "dupes = \x1b[2J\n"}) {
        testing::WriteFile(dir.File("quorvex.toml"), file);
        const StartUpSettings bad = Read(dir, {});
        ASSERT_TRUE(bad.answer.has_value()) << file;
        const std::string& text = bad.answer->text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        for (const char c : text.substr(0, text.size() - 1))
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << text;
    }
}

TEST(Settings, AFileThatIsNoSettingsFileIsRefusedWithoutWaitingOnIt) {
    {
        testing::TempDir dir;
        ASSERT_EQ(::mkfifo(dir.File("quorvex.toml").c_str(), 0600), 0);
        const StartUpSettings read = Read(dir, {});
        ASSERT_TRUE(read.answer.has_value());
        EXPECT_EQ(read.answer->exitCode, 2);
        EXPECT_NE(read.answer->text.find("FIFO"), std::string::npos) << read.answer->text;
    }
    {
        testing::TempDir dir;
        testing::WriteFile(dir.File("quorvex.toml"),
                           "# " + std::string(kSettingsFileLimit, 'x') + "\n");
        const StartUpSettings read = Read(dir, {});
        ASSERT_TRUE(read.answer.has_value());
        EXPECT_EQ(read.answer->text,
                  "quorvex: quorvex.toml:1: error: larger than 64 KiB, so not a settings file\n");
    }
    {
        // A link to a file that is not there is not taken for no file at all.
        testing::TempDir dir;
        ASSERT_EQ(::symlink("../club/quorvex.toml", dir.File("quorvex.toml").c_str()), 0);
        const StartUpSettings read = Read(dir, {});
        ASSERT_TRUE(read.answer.has_value());
        EXPECT_EQ(read.answer->exitCode, 2);
        EXPECT_EQ(read.answer->text,
                  "quorvex: cannot read the settings file quorvex.toml: it is a symbolic link to "
                  "a file that is not there\n");
    }
    // --help answers whatever the file holds.
    testing::TempDir dir;
    testing::WriteFile(dir.File("quorvex.toml"), "nonsense");
    EXPECT_EQ(Read(dir, {"--help"}).answer->exitCode, 0);
}

TEST(Settings, HelpListsEveryKeyWithinEightyColumns) {
    const std::string help = HelpText();
    for (const SettingKey& key : SettingKeys())
        EXPECT_NE(help.find("  " + key.Option()), std::string::npos) << key.name;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// The entries between the two marker comments of the OPTIONS section.
std::string ManualPageEntries() {
    std::ifstream page(QUORVEX_MANUAL_PAGE);
    std::string entries, line;
    bool inside = false;
    while (std::getline(page, line)) {
        if (line == ".\\\" The settings (generated from the table of keys; a test compares):") {
            inside = true;
        } else if (line == ".\\\" End of the settings.") {
            inside = false;
        } else if (inside) {
            entries += line + "\n";
        }
    }
    return entries;
}

TEST(Settings, TheManualPageListsTheKeysAsTheTableHasThem) {
    EXPECT_EQ(ManualPageEntries(), ManualPageOptions())
        << "doc/quorvex.1 should hold, between its two marker comments:\n"
        << ManualPageOptions();
}

TEST(Settings, TheKeysThatNameTheLaptopOrTakeAStationOverAreRefusedInTheFile) {
    for (const char* file : {"laptop = \"a\"\n", "take_over = true\n"}) {
        testing::TempDir dir;
        testing::WriteFile(dir.File("quorvex.toml"), file);
        const StartUpSettings read = Read(dir, {});
        ASSERT_TRUE(read.answer.has_value()) << file;
        EXPECT_EQ(read.answer->exitCode, 2);
        EXPECT_NE(read.answer->text.find("only on the command line"), std::string::npos);
    }
    testing::TempDir dir;
    const StartUpSettings read = Read(dir, {"--laptop", "spare", "--take-over"});
    EXPECT_FALSE(read.answer.has_value());
    EXPECT_EQ(read.settings.laptop, "spare");
    EXPECT_TRUE(read.settings.take_over);
}

}  // namespace
}  // namespace qx
