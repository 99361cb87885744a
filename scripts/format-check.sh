#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file differs from what clang-format makes of it
# with the checked-in .clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/format-check.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/format-check.$$ | cut -d: -f1 | sort -u |
    sed 's/^/format: differs from .clang-format: /' >&2
  rm -f /tmp/format-check.$$
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi
rm -f /tmp/format-check.$$
echo "format: ${#files[@]} C++ files match .clang-format"
