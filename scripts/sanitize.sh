#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the unit tests once more with AddressSanitizer and UBSan in
# build/sanitize and runs them. The end-to-end tests (e2e.*) are left out:
# they drive the real terminal through tmux, which the unit tests already
# cover headless, and they wait on wall-clock time that the sanitizers
# stretch.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/sanitize"
jobs="$(nproc)"
werror=OFF; [ "${CI:-}" = true ] && werror=ON

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEX_SANITIZE=ON -DQUORVEX_BENCH=OFF -DQUORVEX_WERROR=$werror >/dev/null
cmake --build "$build" -j "$jobs"
# A leak or an undefined behaviour fails the test that met it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" -j "$jobs" --output-on-failure -E '^e2e\.'
