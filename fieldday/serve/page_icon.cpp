// SPDX-License-Identifier: GPL-3.0-or-later
// The page's icon.
#include "fieldday/serve/page_parts.h"

namespace qx::fd {

const std::string_view kPageIcon =
    R"asset(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect width="32" height="32" rx="6" fill="#0b1320"/><path d="M6 26 16 6l10 20" fill="none" stroke="#ffcc33" stroke-width="3"/><circle cx="16" cy="6" r="3" fill="#2fbf71"/></svg>
)asset";

}  // namespace qx::fd
