#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package and the install rules. `cmake --install` into a scratch
# prefix gives the list of files the build installs (its install manifest);
# CPack builds the package from the same build directory (into a scratch
# directory, under umask 077), and the package must hold exactly those files
# under /usr, owned by root, directories and programs 0755, other files 0644.
# lintian finds no error or warning that the package does not override with a
# reason. Every program is stripped, has its manual page, and its libraries'
# packages are in Depends. Every gzipped file is compressed -9 -n. The
# copyright file reads as a machine-readable copyright file naming the
# licence; the changelogs match the package and CHANGELOG.md. The package is
# unpacked into a scratch root with dpkg -x: the unpacked quorvex answers
# --version and refuses other arguments, the unpacked quorvex-fd serves the
# scoreboard through its HTTP module (and starts without the HTTP library
# for every other command), the unpacked quorvex checks a radio model
# through its radio module (and starts without Hamlib), and every manual page renders
# without a warning, is found by `man`, and quorvex(1) documents the messages
# the program really prints.
# Skips (exit 77) where cpack, dpkg-deb, man, lintian or readelf are missing.
set -euo pipefail

for tool in cpack dpkg-deb dpkg-query man gzip lintian readelf; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages cmake, dpkg, man-db, gzip, lintian, binutils)"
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

# --- cmake --install: what the build installs ---
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
installed_files="$(sed "s|^$prefix/||" "$build/install_manifest.txt" | sort)"
[ -x "$prefix/bin/quorvex" ] || fail "cmake --install put no program in bin/"
[ -f "$prefix/share/man/man1/quorvex.1.gz" ] || [ -f "$prefix/share/man/man1/quorvex.1" ] ||
  fail "cmake --install put no manual page in share/man/man1/"

# --- the package ---
(umask 077 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg") >"$scratch/cpack.log" 2>&1 ||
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
[ "$(field Section)" = hamradio ] || fail "Section is \"$(field Section)\", expected hamradio"
[ "$(field Priority)" = optional ] || fail "Priority is \"$(field Priority)\", expected optional"
maintainer="$(field Maintainer)"
[[ "$maintainer" =~ ^[^\<]+\ \<([^@\>]+@[^\>]+)\>$ ]] || fail "Maintainer \"$maintainer\" is not \"Name <address>\""
address="${BASH_REMATCH[1]}"
[[ "$address" =~ @(localhost|.*example\.(org|com|net)|.*\.invalid)$ ]] && fail "Maintainer \"$maintainer\" is a placeholder"
grep -qF "$address" "$source_dir/README.md" || fail "the README does not give the maintainer's address $address"

# Every entry belongs to root; folders and programs 0755, other files 0644;
# the files are exactly those cmake --install puts under the prefix.
listing="$(dpkg-deb -c "$deb")"
owners="$(awk '$2 != "root/root" { print $2, $6 }' <<<"$listing")"
[ -z "$owners" ] || fail "entries not owned by root/root:
$owners"
modes="$(awk '($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
              ($1 !~ /^d/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x") ||
              ($1 !~ /^d/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--") { print $1, $6 }' <<<"$listing")"
[ -z "$modes" ] || fail "entries with the wrong permissions (umask 077 at build time):
$modes"
packaged_files="$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | sort)"
[ "$packaged_files" = "$installed_files" ] || fail "the package holds, besides its folders:
$packaged_files
cmake --install installs:
$installed_files"
for doc in doc/quorvex/copyright doc/quorvex/changelog.gz doc/quorvex/changelog.Debian.gz \
  lintian/overrides/quorvex; do
  grep -qxF "share/$doc" <<<"$packaged_files" || fail "the package has no /usr/share/$doc"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
installed="$root/usr/bin/quorvex"

# --- lintian ---
# Each override in the package has its reason on the comment line above it.
overrides="$root/usr/share/lintian/overrides/quorvex"
unexplained="$(awk '/^#/ { reason = 1; next } /^[^[:space:]]/ && !reason { print } { reason = 0 }' "$overrides")"
[ -z "$unexplained" ] || fail "lintian overrides without a reason on the line above:
$unexplained"
set +e
lintian_out="$(lintian --display-info --fail-on error,warning "$deb" 2>&1)"
lintian_rc=$?
set -e
tags="$(grep -E '^(E|W): |^I: .*(unused|mismatched)-override' <<<"$lintian_out" || true)"
[ -z "$tags" ] || fail "lintian reports:
$tags"
[ "$lintian_rc" = 0 ] || fail "lintian exited with $lintian_rc:
$lintian_out"

# --- every gzipped file: valid, no name and no time stamp, best compression ---
while IFS= read -r file; do
  gzip -t "$root/usr/$file" || fail "/usr/$file is not a valid gzip file"
  read -r flags mtime xfl < <(od -An -tu1 -j3 -N6 "$root/usr/$file" |
    awk '{ print $1, $2 + $3 + $4 + $5, $6 }')
  [ $((flags & 8)) = 0 ] || fail "/usr/$file keeps its file name (gzip without -n)"
  [ "$mtime" = 0 ] || fail "/usr/$file keeps a time stamp (gzip without -n)"
  [ "$xfl" = 2 ] || fail "/usr/$file is not compressed with -9"
done < <(grep '\.gz$' <<<"$packaged_files")

# --- the copyright file: machine-readable, naming the licence ---
copyright="$root/usr/share/doc/quorvex/copyright"
# Prints what is wrong with a machine-readable copyright file: paragraphs of
# "Field: value" lines and continuation lines, a header with the format URL,
# Files paragraphs with Copyright and License, each licence's text given in
# its paragraph or in a stand-alone License paragraph.
dep5_problems() {
  awk '
    function finish() {
      if (!lines) return
      paragraphs++
      if (paragraphs == 1) {
        if (value["format"] != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
          print "the header paragraph has no Format: line with the format URL"
      } else if ("files" in value) {
        files++
        if (!("copyright" in value)) print "a Files paragraph (" value["files"] ") has no Copyright"
        if (!("license" in value)) print "a Files paragraph (" value["files"] ") has no License"
        else if (has_text["license"]) text[value["license"]] = 1
        else used[value["license"]] = 1
      } else if ("license" in value) {
        if (has_text["license"]) text[value["license"]] = 1
        else print "the stand-alone License paragraph " value["license"] " has no text"
      } else print "paragraph " paragraphs " is neither Files nor License"
      delete value; delete has_text; lines = 0
    }
    /^[ \t]*$/ { finish(); next }
    /^[ \t]/ {
      if (!lines) print "line " NR " continues no field"
      else has_text[last] = 1
      next
    }
    /^[A-Za-z0-9][A-Za-z0-9-]*:/ {
      last = tolower(substr($0, 1, index($0, ":") - 1))
      if (last in value) print "line " NR " repeats the field " last
      v = substr($0, index($0, ":") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v)
      value[last] = v; lines++
      next
    }
    { print "line " NR " is neither a field nor a continuation: " $0 }
    END {
      finish()
      if (!files) print "there is no Files paragraph"
      for (name in used) if (!(name in text)) print "the licence " name " has no text"
    }' "$1"
}
problems="$(dep5_problems "$copyright")"
[ -z "$problems" ] || fail "the copyright file is not machine-readable:
$problems"
grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no Files: * paragraph"
grep -qx 'License: GPL-3.0+' "$copyright" || fail "the copyright file does not name GPL-3.0+"
grep -qF '"/usr/share/common-licenses/GPL-3"' "$copyright" ||
  fail "the copyright file does not point to /usr/share/common-licenses/GPL-3"
holder="$(sed -n 's/^Copyright: //p' "$copyright" | head -n 1)"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3 text"
fi

# --- the changelogs ---
debian_changelog="$(gzip -dc "$root/usr/share/doc/quorvex/changelog.Debian.gz")"
head -n 1 <<<"$debian_changelog" | grep -qxE "quorvex \($version\) [a-z-]+; urgency=[a-z]+" ||
  fail "changelog.Debian.gz does not begin with the entry for $version: $(head -n 1 <<<"$debian_changelog")"
grep -qE "^ -- $maintainer  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} [+-][0-9]{4}$" <<<"$debian_changelog" ||
  fail "changelog.Debian.gz has no trailer line by $maintainer:
$debian_changelog"
gzip -dc "$root/usr/share/doc/quorvex/changelog.gz" | cmp -s - "$source_dir/CHANGELOG.md" ||
  fail "the packaged changelog.gz differs from CHANGELOG.md"
[ "$(grep '^## ' "$source_dir/CHANGELOG.md" | grep -v '^## Unreleased$' | head -n 1 | cut -d' ' -f2)" = "$upstream" ] ||
  fail "the newest entry of CHANGELOG.md is not for $upstream"

# --- the programs: stripped, with a manual page, their libraries in Depends ---
depends="$(field Depends)"
[ -n "$depends" ] || fail "the package has no Depends"
names=" "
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

# stripped_with_depends FILE: FILE (under /usr) is stripped, and each library
# it needs comes from a package that Depends names.
stripped_with_depends() {
  local path="$root/usr/$1" soname holders owner named
  if readelf -S --wide "$path" | grep -qF '.symtab'; then fail "/usr/$1 is not stripped"; fi
  while IFS= read -r soname; do
    # "pkg:arch, pkg:arch: /path", a line for each path of that name.
    holders="$(dpkg-query -S "*/$soname" 2>/dev/null | sed 's/: \/.*//; s/, /\n/g' | sed 's/:.*//' | sort -u)" ||
      fail "no installed package holds $soname, which /usr/$1 needs"
    named=false
    for owner in $holders; do [[ "$names" == *" $owner "* ]] && named=true; done
    $named || fail "/usr/$1 needs $soname (from $(tr '\n' ' ' <<<"$holders")) but Depends is: $depends"
  done < <(readelf -d "$path" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}

programs=()
while IFS= read -r file; do programs+=("${file#bin/}"); done < <(grep '^bin/' <<<"$packaged_files")
[ "${#programs[@]}" -ge 1 ] || fail "the package holds no program"
for program in "${programs[@]}"; do
  stripped_with_depends "bin/$program"
  grep -qxF "share/man/man1/$program.1.gz" <<<"$packaged_files" ||
    fail "/usr/bin/$program has no manual page /usr/share/man/man1/$program.1.gz"
done
# quorvex-fd's HTTP module, in the package's own folder; quorvex-fd itself
# starts without the HTTP library and what that brings.
module="$(grep -xE 'lib/([^/]+/)?quorvex/quorvex-fd-http\.so' <<<"$packaged_files")" ||
  fail "the package has no /usr/lib/[TRIPLET/]quorvex/quorvex-fd-http.so"
stripped_with_depends "$module"
http_libraries="$(ldd "$root/usr/bin/quorvex-fd" | grep -E 'lib(cpp-httplib|ssl|crypto|z|brotli[a-z]*)\.so' || true)"
[ -z "$http_libraries" ] || fail "/usr/bin/quorvex-fd loads the HTTP module's libraries itself:
$http_libraries"
# The logger's radio module beside it; quorvex itself starts without Hamlib.
module="$(grep -xE 'lib/([^/]+/)?quorvex/quorvex-rig\.so' <<<"$packaged_files")" ||
  fail "the package has no /usr/lib/[TRIPLET/]quorvex/quorvex-rig.so"
stripped_with_depends "$module"
[ "$(dirname "$module")" = "$(dirname "$(grep -xE 'lib/([^/]+/)?quorvex/quorvex-fd-http\.so' <<<"$packaged_files")")" ] ||
  fail "the radio module /usr/$module is not beside the HTTP module"
hamlib="$(ldd "$root/usr/bin/quorvex" | grep -F libhamlib || true)"
[ -z "$hamlib" ] || fail "/usr/bin/quorvex loads Hamlib itself: $hamlib"

# --- the unpacked quorvex ---
answer="$("$installed" --version)" || fail "--version exited with $?"
[ "$(head -n 1 <<<"$answer")" = "quorvex $upstream" ] ||
  fail "--version begins \"$(head -n 1 <<<"$answer")\", the package is $version"
[ "$answer" = "$("$bin" --version)" ] || fail "the packaged program is not the built one"
# The packaged quorvex asks Hamlib through the packaged module whether it
# knows a radio model.
set +e
refused="$("$installed" --rig-model 999999 --rig-port /dev/null 2>&1 >/dev/null)"
rc=$?
set -e
[ "$rc" = 2 ] && [[ "$refused" == *'not allowed; N is a radio model Hamlib knows'* ]] ||
  fail "the packaged quorvex did not check a radio model through its module: exit $rc, $refused"
grep -qxF "Copyright (C) $holder" <<<"$answer" ||
  fail "--version does not name the copyright holder of the copyright file, \"$holder\":
$answer"
grep -qF 'GNU GPL version 3 or later' <<<"$answer" || fail "--version does not name the licence:
$answer"
grep -qF 'GPL-3.0-or-later' "$source_dir/README.md" || fail "the README does not name the licence"
"$installed" --help | grep -qF 'quorvex(1)' || fail "--help does not point to the manual page"
[ "$("$root/usr/bin/quorvex-fd" --version | head -n 1)" = "quorvex-fd $upstream" ] ||
  fail "the packaged quorvex-fd does not answer --version with quorvex-fd $upstream"
# The packaged quorvex-fd serves the scoreboard through the packaged module:
# /score.json is what score --json prints.
fixtures="$source_dir/tests/fieldday/fixtures"
serve_logs=("$fixtures"/club-*.log)
"$root/usr/bin/quorvex-fd" serve --station "$fixtures/station.toml" --listen 127.0.0.1:0 \
  "${serve_logs[@]}" 2>"$scratch/serve.err" &
serve_pid=$!
trap 'kill "$serve_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|^quorvex-fd: the scoreboard is at http://127.0.0.1:\([0-9]*\)/ .*|\1|p' "$scratch/serve.err")"
  [ -n "$port" ] || ! kill -0 "$serve_pid" 2>/dev/null && break
  sleep 0.1
done
[ -n "$port" ] || fail "the packaged quorvex-fd serve does not serve: $(cat "$scratch/serve.err")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /score.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' >&3
served="$(timeout 10 cat <&3 | sed '1,/^\r$/d')"
exec 3<&-
kill -TERM "$serve_pid"
wait "$serve_pid" || fail "the packaged quorvex-fd serve did not end with status 0 on SIGTERM"
[ "$served" = "$("$root/usr/bin/quorvex-fd" score --json --station "$fixtures/station.toml" "${serve_logs[@]}")" ] ||
  fail "the packaged quorvex-fd serves a /score.json that is not what score --json prints: $served"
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

# --- the manual pages ---
while IFS= read -r file; do
  manpage="$root/usr/$file"
  page="$(basename "$file" .gz)"
  name="${page%.*}"
  gzip -dc "$manpage" | cmp -s - "$source_dir/doc/$page" || fail "the packaged $page differs from doc/$page"
  for locale in C C.UTF-8; do
    warnings="$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man --warnings -l $page (LC_ALL=$locale) warns:
$warnings"
  done
  if command -v groff >/dev/null 2>&1; then
    warnings="$(gzip -dc "$manpage" | groff -man -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff -man -ww $page warns:
$warnings"
  fi
  found="$(MANPATH="$root/usr/share/man" man -w "${page##*.}" "$name" 2>&1)" || fail "man -w $name: $found"
  [ "$found" = "$manpage" ] || fail "man $name finds \"$found\", expected $manpage"
  # The text as read, lines joined, neither hyphenated nor justified.
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj -l "$manpage" 2>/dev/null | tr -s ' \n' '  ')"
  for section in NAME SYNOPSIS DESCRIPTION; do
    grep -qF " $section " <<<"$text" || fail "$page has no $section section"
  done
  grep -qF " $name - " <<<"$text" || fail "the NAME line of $page is not one whatis can read"
done < <(grep '^share/man/' <<<"$packaged_files")

text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj -l "$root/usr/share/man/man1/quorvex.1.gz" 2>/dev/null |
  tr -s ' \n' '  ')"
for section in OPTIONS KEYS FILES PRINTER ENVIRONMENT "EXIT STATUS" DIAGNOSTICS COPYRIGHT; do
  grep -qF " $section " <<<"$text" || fail "quorvex.1 has no $section section"
done
grep -qF "Copyright © $holder" <<<"$text" || fail "quorvex.1 does not name the copyright holder \"$holder\""
for message in "${messages[@]}"; do
  grep -qF -- "$message" <<<"$text" || fail "quorvex.1 does not explain \"$message\""
done

echo "PASS: $(basename "$0") ($(basename "$deb"): ${programs[*]}; lintian clean)"
