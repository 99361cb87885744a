// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/http_module_loader.h"

#include "platform/module/module_loader.h"

namespace qx::fd {
namespace {

constexpr ModuleKind kHttpModule{.name = "the scoreboard's HTTP module",
                                 .fromBin = QUORVEX_HTTP_MODULE_FROM_BIN,
                                 .entry = kHttpModuleEntry,
                                 .build = QUORVEX_HTTP_MODULE_BUILD};

}  // namespace

std::string HttpModuleBeside(std::string_view program) {
    return ModuleBeside(program, kHttpModule.fromBin);
}

const HttpModule& OpenHttpModule(const std::string& path) {
    try {
        return OpenModule<HttpModule>(path, kHttpModule);
    } catch (const ModuleError& e) {
        throw ServeError(e.what());
    }
}

const HttpModule& TheHttpModule() {
    static const HttpModule* const module = [] {
        try {
            return &OpenModuleBesideProgram<HttpModule>(kHttpModule);
        } catch (const ModuleError& e) {
            throw ServeError(e.what());
        }
    }();
    return *module;
}

}  // namespace qx::fd
