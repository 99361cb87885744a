// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's own modules: shared objects that a program opens only for the
// feature that needs their libraries, so that it starts without them. A
// module lies at a fixed path relative to the running program
// (/proc/self/exe), the same in the build tree as in the installed package;
// no search path and no environment variable can make a program load other
// code. A module exports one C function that returns its table of functions;
// the table's first member names the module's build, and a program uses
// nothing else of a module from another build.
#include <stdexcept>
#include <string>
#include <string_view>

namespace qx {

// The module cannot be used: the text names its file and why.
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a program knows of one of its modules.
struct ModuleKind {
    const char* name;     // the messages' name for it: "the radio module"
    const char* fromBin;  // its path relative to the program's folder
    const char* entry;    // the C function that returns its table
    const char* build;    // the build its table must name
};

// The absolute path of the running program.
std::string RunningProgram();

// The module at `fromBin` beside the program at `program` (an absolute path).
std::string ModuleBeside(std::string_view program, std::string_view fromBin);

namespace module_detail {

struct Opened {
    void* handle;
    void* entry;
};

// The module opened with its entry; ModuleError when it cannot be loaded or
// has no entry.
Opened Open(const std::string& path, const ModuleKind& kind);
// ModuleError, with the module closed, when `build` is not the kind's build.
void CheckBuild(const Opened& opened, const std::string& path, const ModuleKind& kind,
                const char* build);

}  // namespace module_detail

// The table of the module at `path`; ModuleError "cannot load NAME PATH:
// REASON" when it cannot be loaded, has no entry, or is from another build.
// An opened module stays loaded until the process ends.
template <typename Table>
const Table& OpenModule(const std::string& path, const ModuleKind& kind) {
    const module_detail::Opened opened = module_detail::Open(path, kind);
    using Entry = const Table* (*)() noexcept;
    const Table* table = reinterpret_cast<Entry>(opened.entry)();
    module_detail::CheckBuild(opened, path, kind, table ? table->build : nullptr);
    return *table;
}

// The table of the kind's module beside the running program.
template <typename Table>
const Table& OpenModuleBesideProgram(const ModuleKind& kind) {
    return OpenModule<Table>(ModuleBeside(RunningProgram(), kind.fromBin), kind);
}

}  // namespace qx
