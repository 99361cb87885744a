#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence-line check on a scratch repository: it names exactly the tracked
# source files without the line in their first five lines (C++, CMake, *.sh
# and other shell scripts; a wrong licence, a line too far down), ignores
# untracked files and data, and passes once every source file has the line.
# Skips (exit 77) where git is missing.
set -euo pipefail
command -v git >/dev/null 2>&1 || { echo "SKIP: git is not installed"; exit 77; }
check="${1:?usage: $0 PATH_TO_SPDX_CHECK}"
repo="$(mktemp -d "${TMPDIR:-/tmp}/qx-spdx.XXXXXX")"
trap 'rm -rf "$repo"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

line='SPDX-License-Identifier: GPL-3.0-or-later'
cd "$repo"
git init -q .
mkdir -p src cmake scripts data
printf '// %s\n#pragma once\n' "$line" >src/good.h
printf '#include "good.h"\n' >src/bad.cpp
printf '#!/usr/bin/env bash\n# %s\necho\n' "$line" >scripts/good.sh
printf '#!/bin/sh\necho\n' >scripts/run
printf '# %s\nproject(x)\n' "$line" >CMakeLists.txt
printf 'add_library(y)\n' >src/CMakeLists.txt
printf '# SPDX-License-Identifier: GPL-2.0-or-later\n' >cmake/other.cmake
printf '\n\n\n\n\n// %s\n' "$line" >src/late.cpp
printf 'no licence, and data\n' >data/contacts.log
printf '#!/usr/bin/python3\nprint()\n' >scripts/tool
git add .
printf 'int x;\n' >src/untracked.cpp

set +e
out="$(bash "$check" "$repo" 2>&1)"
rc=$?
set -e
[ "$rc" = 1 ] || fail "the check exited with $rc on files without the line, expected 1:
$out"
named="$(sed -n 's/^spdx: no .* in the first 5 lines: //p' <<<"$out" | sort)"
expected="$(printf '%s\n' cmake/other.cmake scripts/run src/CMakeLists.txt src/bad.cpp src/late.cpp | sort)"
[ "$named" = "$expected" ] || fail "the check named:
$named
expected:
$expected"

# The line goes first, or below the #! of a script.
for file in $expected; do
  if head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a # $line" "$file"
  else
    sed -i "1i # $line" "$file"
  fi
done
out="$(bash "$check" "$repo" 2>&1)" || fail "the check fails with every source file carrying the line:
$out"
[ "$out" = "spdx: 8 source files carry \"$line\"" ] || fail "the check says \"$out\""
echo "PASS: $(basename "$0")"
