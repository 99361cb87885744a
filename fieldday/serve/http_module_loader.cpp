// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/serve/http_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qx::fd {
namespace {

ServeError CannotLoad(const std::string& path, std::string reason) {
    // dlerror() usually begins with the file's name, which the message already gives.
    if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
    return ServeError("cannot load the scoreboard's HTTP module " + path + ": " + reason);
}

std::string RunningProgram() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        throw ServeError(std::string("cannot find the program's own file (/proc/self/exe): ") +
                         std::strerror(errno));
    path.resize(static_cast<std::size_t>(length));
    return path;
}

}  // namespace

std::string HttpModuleBeside(std::string_view program) {
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return (folder / QUORVEX_HTTP_MODULE_FROM_BIN).lexically_normal().string();
}

const HttpModule& OpenHttpModule(const std::string& path) {
    // RTLD_NOW: a library or symbol the module lacks fails here, not mid-request.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw CannotLoad(path, dlerror());
    const auto entry = reinterpret_cast<HttpModuleEntry>(dlsym(handle, kHttpModuleEntry));
    const HttpModule* module = entry ? entry() : nullptr;
    std::string reason;
    if (!entry)
        reason = std::string("it has no ") + kHttpModuleEntry;
    else if (!module || !module->build || std::strcmp(module->build, QUORVEX_HTTP_MODULE_BUILD))
        reason = std::string("it is from another build (") +
                 (module && module->build ? module->build : "none") + ", this program is " +
                 QUORVEX_HTTP_MODULE_BUILD + ")";
    if (!reason.empty()) {
        dlclose(handle);
        throw CannotLoad(path, reason);
    }
    return *module;
}

const HttpModule& TheHttpModule() {
    static const HttpModule* const module = &OpenHttpModule(HttpModuleBeside(RunningProgram()));
    return *module;
}

}  // namespace qx::fd
