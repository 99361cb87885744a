// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rule a fuzz target holds its reader to: when it is broken, the rule is
// named on standard error and the target aborts, so that the fuzzer keeps
// the input that broke it.
#include <cstdio>
#include <cstdlib>

namespace qx::fuzzing {

inline void Require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "rule broken: %s\n", rule);
    std::abort();
}

}  // namespace qx::fuzzing
