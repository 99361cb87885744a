// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/module/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qx {
namespace {

ModuleError CannotLoad(const std::string& path, const ModuleKind& kind, std::string reason) {
    // dlerror() usually begins with the file's name, which the message already gives.
    if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
    return ModuleError(std::string("cannot load ") + kind.name + " " + path + ": " + reason);
}

}  // namespace

std::string RunningProgram() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        throw ModuleError(std::string("cannot find the program's own file (/proc/self/exe): ") +
                          std::strerror(errno));
    path.resize(static_cast<std::size_t>(length));
    return path;
}

std::string ModuleBeside(std::string_view program, std::string_view fromBin) {
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return (folder / fromBin).lexically_normal().string();
}

namespace module_detail {

Opened Open(const std::string& path, const ModuleKind& kind) {
    // RTLD_NOW: a library or symbol the module lacks fails here, not mid-use.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw CannotLoad(path, kind, dlerror());
    void* entry = dlsym(handle, kind.entry);
    if (!entry) {
        dlclose(handle);
        throw CannotLoad(path, kind, std::string("it has no ") + kind.entry);
    }
    return {.handle = handle, .entry = entry};
}

void CheckBuild(const Opened& opened, const std::string& path, const ModuleKind& kind,
                const char* build) {
    if (build && std::strcmp(build, kind.build) == 0) return;
    // The text of `build` lies in the module: it is copied before the module goes.
    const ModuleError error =
        CannotLoad(path, kind,
                   std::string("it is from another build (") + (build ? build : "none") +
                       ", this program is " + kind.build + ")");
    dlclose(opened.handle);
    throw error;
}

}  // namespace module_detail
}  // namespace qx
