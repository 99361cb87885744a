// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scoreboard page as the server hands it out: the HTML, its style, its
// script (our own, no framework; it draws the figures of /events and the
// chart as SVG) and its icon, all built into the program, so nothing is
// fetched from elsewhere.
#include <string_view>
#include <vector>

namespace qx::fd {

struct PageAsset {
    const char* route;
    std::string_view body;
    const char* type;
};

const std::vector<PageAsset>& PageAssets();

}  // namespace qx::fd
