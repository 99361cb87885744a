#!/usr/bin/env bash
# Fails when a tracked source file (C++, CMake, shell) lacks the licence line
# "SPDX-License-Identifier: GPL-3.0-or-later" in its first five lines. Shell
# scripts are the *.sh files and any other file that begins with a shell's #!.
# Usage: spdx-check.sh [REPOSITORY] (default: the one this script is in).
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"
identifier='SPDX-License-Identifier: GPL-3.0-or-later'
first_lines=5

sources=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.cpp | *.h | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh) sources+=("$file") ;;
    *) head -n 1 -- "$file" 2>/dev/null | grep -qE '^#!.*[/ ](ba|da|k|z)?sh( |$)' && sources+=("$file") ;;
  esac
done < <(git ls-files -z)

missing=()
for file in "${sources[@]}"; do
  head -n "$first_lines" -- "$file" | grep -qE "${identifier//./\\.}([^A-Za-z0-9.+-]|$)" || missing+=("$file")
done
if [ "${#missing[@]}" -gt 0 ]; then
  printf "spdx: no \"$identifier\" in the first $first_lines lines: %s\n" "${missing[@]}" >&2
  echo "spdx: ${#missing[@]} of ${#sources[@]} source files lack the licence line" >&2
  exit 1
fi
echo "spdx: ${#sources[@]} source files carry \"$identifier\""
