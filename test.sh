#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: unit, screen and end-to-end tests,
# then the unit tests again under AddressSanitizer and UBSan, then the
# fuzz corpus replayed (to fuzz for a time, run fuzz-for.sh SECONDS from scripts/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/deps.sh" test
"$here/scripts/format-check.sh"
"$here/scripts/spdx-check.sh"
jobs="$(nproc)"
werror=OFF; [ "${CI:-}" = true ] && werror=ON

cmake -S "$here" -B "$here/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEX_WERROR=$werror >/dev/null
cmake --build "$here/build/test" -j "$jobs"
ctest --test-dir "$here/build/test" -j "$jobs" --output-on-failure
# The property test's run counts, from the log of the run above.
grep -h '^property:' "$here/build/test/Testing/Temporary/LastTest.log" || true

if [ -x "$here/scripts/sanitize.sh" ]; then "$here/scripts/sanitize.sh"; fi
if [ -x "$here/scripts/fuzz.sh" ]; then "$here/scripts/fuzz.sh"; fi
