// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments the program answers before it starts: --version, --help, and
// the usage error for anything else.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

std::optional<CommandLineAnswer> Answer(std::vector<const char*> args) {
    args.insert(args.begin(), "quorvex");
    return AnswerCommandLine(static_cast<int>(args.size()), args.data());
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, NoArgumentsStartsTheLogger) { EXPECT_FALSE(Answer({}).has_value()); }

TEST(CommandLine, VersionNamesTheReleaseThenTheLicence) {
    const auto answer = Answer({"--version"});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->exitCode, 0);
    EXPECT_FALSE(answer->toStderr);
    EXPECT_EQ(FirstLine(answer->text), "quorvex " QUORVEX_VERSION);
    EXPECT_NE(answer->text.find("\nCopyright (C) 2026 the Quorvex project\n"), std::string::npos);
    EXPECT_NE(answer->text.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos);
    EXPECT_NE(answer->text.find("There is NO WARRANTY"), std::string::npos);
    EXPECT_EQ(answer->text.back(), '\n');
}

TEST(CommandLine, HelpPointsToTheManualPage) {
    const auto answer = Answer({"--help"});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->exitCode, 0);
    EXPECT_FALSE(answer->toStderr);
    EXPECT_EQ(FirstLine(answer->text), "Usage: quorvex [OPTIONS]");
    EXPECT_NE(answer->text.find("quorvex(1)"), std::string::npos);
}

TEST(CommandLine, AnythingElseIsOneUsageLineAndExitCodeTwo) {
    const std::vector<std::vector<const char*>> cases = {
        {"--no-such-option"},    {"quorvex.log"}, {"-v"},
        {"--version", "--help"}, {"--help", "x"}, {""}};
    for (const auto& args : cases) {
        const auto answer = Answer(args);
        ASSERT_TRUE(answer.has_value()) << args[0];
        EXPECT_EQ(answer->exitCode, 2) << args[0];
        EXPECT_TRUE(answer->toStderr) << args[0];
        EXPECT_EQ(answer->text.find('\n'), answer->text.size() - 1) << args[0];
        EXPECT_EQ(answer->text.rfind("Usage: quorvex", 0), 0u) << args[0];
    }
}

TEST(CommandLine, NamesTheArgumentsItDidNotExpectInTheirOrder) {
    struct Case {
        std::vector<const char*> args;
        const char* named;
    };
    for (const Case& c :
         {Case{{"a", "b"}, "arguments were not expected: a b"},
          Case{{"--dupes", "one", "two", "three"}, "arguments were not expected: one two three"},
          Case{{"a"}, "argument was not expected: a"}}) {
        const auto answer = Answer(c.args);
        ASSERT_TRUE(answer.has_value()) << c.named;
        EXPECT_EQ(answer->exitCode, 2);
        EXPECT_EQ(answer->text, std::string("Usage: quorvex [OPTIONS]: The following ") + c.named +
                                    " (quorvex --help lists the options)\n");
    }
}

}  // namespace
}  // namespace qx
