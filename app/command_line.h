// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: the options of the settings table (settings_keys.h),
// --help and --version (each alone). --version prints "quorvex VERSION" on
// its first line, then the copyright and licence; --help the usage and one
// line per option. Anything else is a usage error, one line beginning
// "Usage: quorvex", exit code 2; a value an option does not take is an error
// naming the option and what it takes, exit code 2 too.
#include <optional>
#include <string>

namespace qx {

struct Settings;

struct CommandLineAnswer {
    std::string text;  // printed as it is
    int exitCode = 0;
    bool toStderr = false;
};

// Puts the options given into `settings`. Nothing when the program should
// start; otherwise what to print and the exit code.
std::optional<CommandLineAnswer> ApplyCommandLine(int argc, const char* const* argv,
                                                  Settings& settings);
// The same, with the settings thrown away: whether the program would start.
std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv);

// The help text --help prints.
std::string HelpText();

}  // namespace qx
