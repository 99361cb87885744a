// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/page.h"

#include "fieldday/serve/page_parts.h"

namespace qx::fd {

const std::vector<PageAsset>& PageAssets() {
    static const std::vector<PageAsset> assets = {
        {"/", kPageHtml, "text/html; charset=utf-8"},
        {"/scoreboard.css", kPageStyle, "text/css; charset=utf-8"},
        {"/scoreboard.js", kPageScript, "text/javascript; charset=utf-8"},
        {"/icon.svg", kPageIcon, "image/svg+xml"},
    };
    return assets;
}

}  // namespace qx::fd
