# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end scripts of quorvex-fd: the program's path, the
# source tree's fixtures, a scratch folder removed on exit, fail and run.
# Source it from a script that was given the program's path as $1, with the
# scratch folder's name as the second word:
#   . "$(dirname "$0")/fd_lib.sh" "$1" qx-fd
# A script with more to clean up sets its own EXIT trap, removing "$scratch".
set -euo pipefail

bin="${1:?usage: $0 PATH_TO_QUORVEX_FD}"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fixtures="$source_dir/tests/fieldday/fixtures"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/${2:?a name for the scratch folder}.XXXXXX")"
chmod 755 "$scratch"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run DIR ARGS...: runs the program in DIR; sets out, err and rc.
run() {
  local dir="$1"
  shift
  set +e
  (cd "$dir" && "$bin" "$@" >"$scratch/out" 2>"$scratch/err")
  rc=$?
  set -e
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
}
