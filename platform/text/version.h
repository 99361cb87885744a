// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The release of this build and the lines both programs print for --version:
// the program's name and the release, the copyright, the licence.
#include <string>
#include <string_view>

namespace qx {

// "1.0.0": the project's version in CMake.
std::string_view ReleaseVersion();
// "NAME VERSION", then the copyright and licence lines; every line ends with a
// line end but the last.
std::string VersionText(std::string_view programName);

}  // namespace qx
