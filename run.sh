#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds (if needed) the logger and quorvex-fd, and starts the logger in this
# terminal and directory with the arguments given.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/deps.sh" build
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >/dev/null
cmake --build "$here/build/release" --target quorvex quorvex-fd >/dev/null
exec "$here/build/release/app/quorvex" "$@"
