// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/version.h"

namespace qx {

std::string_view ReleaseVersion() { return QUORVEX_VERSION; }

std::string VersionText(std::string_view programName) {
    return std::string(programName) + " " + std::string(ReleaseVersion()) +
           "\n"
           "Copyright (C) 2026 the Quorvex project\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

}  // namespace qx
