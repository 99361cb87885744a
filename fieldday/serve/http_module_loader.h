// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where quorvex-fd finds its HTTP module and how it opens it: one of the
// program's own modules (platform/module), in the package's own folder
// beside the program.
#include <string>
#include <string_view>

#include "fieldday/serve/http_module.h"

namespace qx::fd {

// The module beside the program at `program` (an absolute path).
std::string HttpModuleBeside(std::string_view program);

// The module's table; ServeError naming `path` and the loader's reason when
// it cannot be loaded, has no entry, or is from another build. An opened
// module stays loaded until the process ends.
const HttpModule& OpenHttpModule(const std::string& path);

// The module beside the running program, opened once.
const HttpModule& TheHttpModule();

}  // namespace qx::fd
