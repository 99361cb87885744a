// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The only arguments the program answers: --version and --help. The logger
// itself takes none; anything else is a usage error (exit code 2). --version
// prints "quorvex VERSION" on its first line, then the copyright and licence.
#include <optional>
#include <string>

namespace qx {

struct CommandLineAnswer {
    std::string text;  // printed as it is
    int exitCode = 0;
    bool toStderr = false;
};

// Nothing when the program should start; otherwise what to print and the exit code.
std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv);

}  // namespace qx
