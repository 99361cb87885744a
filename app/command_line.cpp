// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <string_view>

namespace qx {

std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv) {
    if (argc <= 1) return std::nullopt;
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--version")
        return CommandLineAnswer{
            "quorvex " QUORVEX_VERSION
            "\n"
            "Copyright (C) 2026 the Quorvex project\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n"};
    if (argc == 2 && arg == "--help")
        return CommandLineAnswer{
            "Usage: quorvex\n"
            "A Field Day contact logger for the text terminal. Start it without arguments in\n"
            "the directory that holds (or will hold) the log file quorvex.log.\n"
            "  --help     show this help and exit\n"
            "  --version  show the version and exit\n"
            "See the manual page quorvex(1) for the keys and the files.\n"};
    return CommandLineAnswer{
        "Usage: quorvex [--help | --version]  (the logger itself takes no arguments)\n", 2, true};
}

}  // namespace qx
