// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a module's function says that it failed. No exception crosses from a
// module into the program: each function the module's table holds catches
// what its work throws and leaves the reason, as text, in a ModuleFault the
// program hands it.
#include <cstdio>
#include <exception>

namespace qx {

struct ModuleFault {
    char text[512] = "";
};

// Runs `call` and returns its result; when it throws, the exception's text
// is kept in `fault` and `failed` is returned.
template <typename Result, typename Call>
Result Guarded(ModuleFault* fault, Result failed, Call call) noexcept {
    try {
        return call();
    } catch (const std::exception& e) {
        std::snprintf(fault->text, sizeof fault->text, "%s", e.what());
    } catch (...) {
        std::snprintf(fault->text, sizeof fault->text, "an unknown error");
    }
    return failed;
}

}  // namespace qx
