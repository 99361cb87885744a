#!/usr/bin/env bash
# The Debian package and the install rules. CPack builds the package from the
# build directory the program comes from (into a scratch directory); it is
# unpacked into a scratch root with dpkg -x. The unpacked program answers
# --version and refuses other arguments; the package holds the program and the
# gzipped manual page and nothing else, and depends on packages this machine
# has; the manual page renders without a warning, `man` finds it in the
# unpacked tree, and it documents the messages the program really prints.
# `cmake --install` into a scratch prefix puts the same two files in place.
# Skips (exit 77) where cpack, dpkg-deb or man are missing.
set -euo pipefail

for tool in cpack dpkg-deb dpkg-query man gzip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages cmake, dpkg, man-db, gzip)"
    exit 77
  fi
done
bin="${1:?usage: $0 PATH_TO_QUORVEX}"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/qx-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The build directory is the nearest one above the program that CPack was
# configured in; a program from elsewhere gets a scratch build of its own.
build=""
dir="$(dirname "$bin")"
while [ "$dir" != / ]; do
  if [ -f "$dir/CPackConfig.cmake" ]; then build="$dir"; break; fi
  dir="$(dirname "$dir")"
done
if [ -z "$build" ]; then
  echo "no CPack build directory above $bin: building one in $scratch/build"
  build="$scratch/build"
  cmake -S "$source_dir" -B "$build" -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log" >&2; fail "configure failed"; }
  cmake --build "$build" -j "$(nproc)" >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log" >&2; fail "build failed"; }
fi

# --- the package ---
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$scratch"/pkg/*.deb)
shopt -u nullglob
[ "${#debs[@]}" = 1 ] || fail "cpack made ${#debs[@]} .deb files, expected 1"
deb="${debs[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvex ] || fail "package name \"$(field Package)\", expected quorvex"
version="$(field Version)"
upstream="${version%-*}"
depends="$(field Depends)"
[ -n "$depends" ] || fail "the package has no Depends"
# Every dependency (one of each set of alternatives) is installed here in a
# version that satisfies it, so dpkg -i would accept the package.
satisfied() {
  local name="$1" op="$2" wanted="$3" have
  have="$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}\n' "$name" 2>/dev/null | grep '^ii' | head -n 1)" ||
    return 1
  have="${have#*|}"
  [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$wanted"
}
# "name", "name:arch" or "name (op version)".
dependency='^ *([^ (]+) *(\((<<|<=|=|>=|>>) *([^)]+)\))? *$'
names=" "
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  ok=false
  IFS='|' read -ra alternatives <<<"$clause"
  for alt in "${alternatives[@]}"; do
    [[ "$alt" =~ $dependency ]] ||
      fail "cannot read the dependency \"$alt\""
    name="${BASH_REMATCH[1]%%:*}"
    names+="$name "
    if ! $ok && satisfied "$name" "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]// /}"; then ok=true; fi
  done
  $ok || fail "dependency \"${clause# }\" is not satisfied on this machine"
done
for lib in libc6 libstdc++6 libncursesw6; do
  [[ "$names" == *" $lib "* ]] || fail "Depends does not name $lib: $depends"
done

files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort)"
expected="$(printf '%s\n' '-rw-r--r-- ./usr/share/man/man1/quorvex.1.gz' '-rwxr-xr-x ./usr/bin/quorvex' \
  '-rw-r--r-- ./usr/share/man/man1/quorvex-fd.1.gz' '-rwxr-xr-x ./usr/bin/quorvex-fd' | sort)"
[ "$files" = "$expected" ] || fail "the package holds, besides its folders:
$files
expected:
$expected"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
installed="$root/usr/bin/quorvex"
manpage="$root/usr/share/man/man1/quorvex.1.gz"

# --- the unpacked program ---
answer="$("$installed" --version)" || fail "--version exited with $?"
[ "$answer" = "quorvex $upstream" ] || fail "--version says \"$answer\", the package is $version"
[ "$answer" = "$("$bin" --version)" ] || fail "the packaged program is not the built one"
"$installed" --help | grep -qF 'quorvex(1)' || fail "--help does not point to the manual page"
[ "$("$root/usr/bin/quorvex-fd" --version)" = "quorvex-fd $upstream" ] ||
  fail "the packaged quorvex-fd does not answer --version with quorvex-fd $upstream"
gzip -dc "$root/usr/share/man/man1/quorvex-fd.1.gz" | cmp -s - "$source_dir/doc/quorvex-fd.1" ||
  fail "the packaged quorvex-fd manual page differs from doc/quorvex-fd.1"
set +e
usage="$("$installed" --no-such-option 2>&1 >/dev/null)"
rc=$?
set -e
[ "$rc" = 2 ] || fail "an unknown argument exited with $rc, expected 2"
[[ "$usage" == "Usage: quorvex"* && "$usage" != *$'\n'* ]] ||
  fail "an unknown argument printed \"$usage\", expected one usage line"

# Messages of a program that cannot start: "quorvex: " and the text, exit 1.
messages=()
run_dir="$scratch/run"
mkdir "$run_dir"
cannot_start() {
  local out rc
  set +e
  out="$(cd "$run_dir" && "$@" </dev/null 2>&1 >/dev/null)"
  rc=$?
  set -e
  [ "$rc" = 1 ] || fail "$* exited with $rc where it cannot start, expected 1"
  [[ "$out" == "quorvex: "* ]] || fail "$* printed \"$out\", expected a \"quorvex: \" message"
  out="${out#quorvex: }"
  messages+=("${out%%;*}")
}
cannot_start "$installed"
if command -v flock >/dev/null 2>&1; then
  cannot_start flock -x "$run_dir" "$installed"
fi
[ ! -e "$run_dir/quorvex.log" ] || fail "a program that could not start made a log file"

# --- the manual page ---
gzip -t "$manpage" || fail "the manual page is not a valid gzip file"
gzip -dc "$manpage" | cmp -s - "$source_dir/doc/quorvex.1" ||
  fail "the packaged manual page differs from doc/quorvex.1"
for locale in C C.UTF-8; do
  warnings="$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man --warnings -l (LC_ALL=$locale) warns:
$warnings"
done
if command -v groff >/dev/null 2>&1; then
  warnings="$(gzip -dc "$manpage" | groff -man -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "groff -man -ww warns:
$warnings"
fi
found="$(MANPATH="$root/usr/share/man" man -w quorvex 2>&1)" || fail "man -w quorvex: $found"
[ "$found" = "$manpage" ] || fail "man quorvex finds \"$found\", expected $manpage"

# The text as read, lines joined, neither hyphenated nor justified.
text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj -l "$manpage" 2>/dev/null | tr -s ' \n' '  ')"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES PRINTER ENVIRONMENT "EXIT STATUS" DIAGNOSTICS; do
  grep -qF " $section " <<<"$text" || fail "the manual page has no $section section"
done
grep -qF "quorvex - Field Day contact logger" <<<"$text" || fail "the NAME line is not one whatis can read"
for message in "${messages[@]}"; do
  grep -qF -- "$message" <<<"$text" || fail "the manual page does not explain \"$message\""
done

# --- cmake --install ---
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
[ -x "$prefix/bin/quorvex" ] || fail "cmake --install put no program in bin/"
[ -f "$prefix/share/man/man1/quorvex.1.gz" ] || [ -f "$prefix/share/man/man1/quorvex.1" ] ||
  fail "cmake --install put no manual page in share/man/man1/"

echo "PASS: $(basename "$0") ($(basename "$deb"))"
