#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd, the real binary: the club log of tests/fieldday gives the golden
# outputs; the logger's default log name is found; a hand-edited log gets
# one line for each entry it spoiled; a club folder is read without naming a
# log; bad input (a file that is
# not a Quorvex log, a log named twice, a station file
# with a typo, a full standard output, bad usage) gets one clear message on
# standard error, exit code 2 and nothing on standard output (the hostile
# ones, and files it may not read, are in fieldday_hostile_test.sh); init writes its
# examples commented out, and they get a warning once uncommented; --help and
# --version that cannot be written exit 1.
. "$(dirname "$0")/fd_lib.sh" "$1" qx-fd
golden="$source_dir/tests/fieldday/golden"

# --- the club log ---
club="$scratch/club"
mkdir "$club"
cp "$fixtures"/club-*.log "$fixtures/station.toml" "$club/"
logs=(club-a.log club-b.log club-c.log club-gota.log)
expect_golden() {
  local name="$1" want_rc="$2"
  shift 2
  run "$club" "$@" "${logs[@]}"
  [ "$rc" = "$want_rc" ] || fail "$* exited with $rc, expected $want_rc: $err"
  cmp -s "$scratch/out" "$golden/$name" || {
    diff "$golden/$name" "$scratch/out" >&2 || true
    fail "$* differs from $name"
  }
  [ -z "$err" ] || fail "$* wrote to standard error: $err"
}
expect_golden check.txt 1 check
expect_golden score.txt 0 score
expect_golden score.json 0 score --json
expect_golden dupes.txt 0 dupes
expect_golden summary.txt 0 summary
expect_golden summary.json 0 summary --json
expect_golden rates.txt 0 rates
run "$club" adif "${logs[@]}"
[ "$rc" = 0 ] || fail "adif exited with $rc: $err"
grep -aqE '^<CREATED_TIMESTAMP:15>[0-9]{8} [0-9]{6}'$'\r''$' "$scratch/out" ||
  fail "adif has no CREATED_TIMESTAMP of the form YYYYMMDD HHMMSS"
sed 's/^<CREATED_TIMESTAMP:15>.*/<CREATED_TIMESTAMP:15>20260629 120000\r/' "$scratch/out" |
  cmp -s - "$golden/adif.adi" || fail "adif differs from adif.adi beyond its time stamp"
# Each call is a file of its own: the club's by default, which names the
# command for the GOTA station's; --call gives that one, and a call that is
# none of the entry's is refused.
run "$club" cabrillo "${logs[@]}"
[ "$rc" = 0 ] && cmp -s "$scratch/out" "$golden/cabrillo.log" &&
  [ "$err" = "quorvex-fd: the 3 contacts of N1GTA are not in this file (each call is a log of its own): quorvex-fd cabrillo --call N1GTA writes them" ] ||
  fail "cabrillo of the club's call: rc $rc, $err"
run "$club" cabrillo --call n1gta "${logs[@]}"
[ "$rc" = 0 ] && cmp -s "$scratch/out" "$golden/cabrillo-gota.log" || fail "cabrillo --call n1gta: rc $rc, $err"
run "$club" adif --call N1GTA "${logs[@]}"
[ "$rc" = 0 ] || fail "adif --call N1GTA exited with $rc: $err"
sed 's/^<CREATED_TIMESTAMP:15>.*/<CREATED_TIMESTAMP:15>20260629 120000\r/' "$scratch/out" |
  cmp -s - "$golden/adif-gota.adi" || fail "adif --call N1GTA differs from adif-gota.adi beyond its time stamp"
# --station names the file; the machine's zone (TZ here) stands in without one.
mkdir "$club/elsewhere"
run "$club/elsewhere" score --station ../station.toml "${logs[@]/#/../}"
[ "$rc" = 0 ] && [[ "$out" == *"Claimed score: 11 x 2 + 610 = 632"* ]] ||
  fail "score --station ../station.toml: rc $rc, $out $err"
( cd "$club/elsewhere" && TZ=America/New_York "$bin" score --json ../club-a.log ) >"$scratch/out"
grep -qF '"qso_points": 5, "multiplier": null' "$scratch/out" ||
  fail "score without a station file under TZ=America/New_York: $(cat "$scratch/out")"

# --- the logger's log in the current directory ---
upper="$scratch/upper"
mkdir "$upper"
cp "$fixtures/club-a.log" "$upper/QUORVEX.LOG"
TZ=America/New_York run "$upper" check
[ "$rc" = 0 ] && [[ "$out" == *"QUORVEX.LOG:4: warning: dupe: K1ABC on 20m CW"* ]] ||
  fail "check without LOG did not read QUORVEX.LOG: rc $rc, $out $err"
mkdir "$scratch/empty"
run "$scratch/empty" check
[ "$rc" = 2 ] && [ -z "$out" ] && [[ "$err" == "quorvex-fd: cannot read quorvex.log: No such file or directory" ]] ||
  fail "check without a log: rc $rc, out \"$out\", err \"$err\""

# --- a club folder: station.toml and a folder per station, no LOG named ---
folder="$scratch/club-folder"
for station in club-a club-b club-c club-gota; do
  mkdir -p "$folder/$station"
  cp "$fixtures/$station.log" "$folder/$station/quorvex.log"
done
mv "$folder/club-c/quorvex.log" "$folder/club-c/QUORVEX.LOG"
mkdir "$folder/.stfolder" "$folder/photos"
cp "$fixtures/station.toml" "$folder/station.toml"
run "$folder" score
[ "$rc" = 0 ] && [[ "$out" == *"club-c/QUORVEX.LOG: America/New_York, clock offset -1h02m"* ]] &&
  [[ "$out" == *"Claimed score: 11 x 2 + 610 = 632"* ]] ||
  fail "score in a club folder: rc $rc, $out $err"

# --- a hand-edited log: a NUL (the reader drops it, which shifts the columns),
# a TAB, a note, a call with a space, the data ending at a Ctrl-Z ---
edited="$scratch/edited"
mkdir "$edited"
{
  printf '"W1AW       3A CT     14:00:00 06-27-2026  20m CW                Y"\r\n'
  printf '"K1ABC@     2A EMA    14:05:30 06-27-2026  20m CW                N"\r\n' | tr @ '\000'
  printf '"N1DEF\t     2A EMA    14:05:40 06-27-2026  20m CW                N"\r\n'
  printf '"checked by K1ABC"\r\n'
  printf '"K1A BC     2A EMA    14:06:00 06-27-2026  40m CW                N"\r\n'
  printf '\032"N2XYZ      1D NNJ    14:10:00 06-27-2026  20m CW                N"\r\n'
} >"$edited/edited.log"
TZ=America/New_York run "$edited" check edited.log
[ "$rc" = 1 ] && [ -z "$err" ] && [ "$out" = 'edited.log: station edited, read with America/New_York
edited.log:2: error: not a contact line (its columns do not match the logger'"'"'s)
edited.log:3: error: a control character (byte 0x09) in column 6
edited.log:4: error: not a contact line (its columns do not match the logger'"'"'s)
edited.log:5: warning: call sign "K1A BC" has a space inside: left out of the score, the Cabrillo log and the ADIF file
1 log, 5 entries, 2 contacts: 3 errors, 1 warning' ] ||
  fail "check of a hand-edited log: rc $rc, out \"$out\", err \"$err\""

# --- bad input: message, exit 2, nothing on standard output ---
bad() {
  local what="$1" want="$2" dir="$3"
  shift 3
  run "$dir" "$@"
  [ "$rc" = 2 ] || fail "$what: exit code $rc, expected 2 ($err)"
  [ -z "$out" ] || fail "$what: wrote to standard output: $out"
  [[ "$err" == *"$want"* ]] || fail "$what: message \"$err\", expected \"$want\""
  [ "$(wc -l <"$scratch/err")" = 1 ] || fail "$what: more than one line of message: $err"
}
printf 'Shopping list\r\nbread, milk\r\n' >"$club/notes.txt"
for command in check score cabrillo adif dupes; do
  bad "$command of a file that is not a log" \
    "quorvex-fd: notes.txt: not a Quorvex log: none of its 3 entries is a contact line" \
    "$club" "$command" club-a.log notes.txt
done
ln -s club-b.log "$club/link-to-b.log"
bad "a log given twice" "quorvex-fd: ./club-a.log is the same file as club-a.log: give each station log once" \
  "$club" cabrillo club-a.log club-b.log ./club-a.log
bad "a log given again through a link" \
  "quorvex-fd: link-to-b.log is the same file as club-b.log: give each station log once" \
  "$club" score club-b.log link-to-b.log
mkdir "$club/a-directory"
bad "a directory for a log" "quorvex-fd: cannot read a-directory: it is a directory, not a regular file" "$club" check a-directory
bad "a missing log" "quorvex-fd: cannot read missing.log: No such file or directory" "$club" score missing.log
for command in cabrillo adif; do
  bad "$command of a call that is none of the entry's" \
    "quorvex-fd: --call K9ZZZ is none of the entry's calls; allowed: W1XYZ, N1GTA" \
    "$club" "$command" --call K9ZZZ "${logs[@]}"
done

typo="$scratch/typo"
mkdir "$typo"
cp "$fixtures/club-a.log" "$typo/"
sed 's/^class = /clas = /' "$fixtures/station.toml" >"$typo/station.toml"
for command in check score cabrillo adif dupes; do
  bad "$command with a typo in the station file" \
    "quorvex-fd: station.toml:4: unknown key \"clas\"; allowed: call, class, section," \
    "$typo" "$command" club-a.log
done
sed 's/^power_source = .*/power_source = "wind"/' "$fixtures/station.toml" >"$typo/station.toml"
bad "a value that is not allowed" \
  "quorvex-fd: station.toml:13: power_source \"wind\" is not allowed; allowed: commercial, generator, battery, solar, other" \
  "$typo" score club-a.log
bad "a --station file that is missing" "quorvex-fd: cannot read nowhere.toml: No such file or directory" \
  "$typo" check --station nowhere.toml club-a.log
rm "$typo/station.toml"
for command in cabrillo adif; do
  bad "$command without a station file" "quorvex-fd: this command needs a station file" "$typo" "$command" club-a.log
done
bad "an unknown option" "--frobnicate" "$typo" check --frobnicate
bad "no command" "A subcommand is required" "$typo"

if [ -w /dev/full ]; then
  set +e
  (cd "$club" && "$bin" cabrillo "${logs[@]}" >/dev/full 2>"$scratch/err")
  rc=$?
  set -e
  [ "$rc" = 2 ] && grep -qF "quorvex-fd: cannot write to standard output" "$scratch/err" ||
    fail "cabrillo to a full device: rc $rc, $(cat "$scratch/err")"
fi

# --- init ---
fresh="$scratch/fresh"
mkdir "$fresh"
cp "$fixtures/club-a.log" "$fresh/quorvex.log"
run "$fresh" init
[ "$rc" = 0 ] && [ -z "$out" ] && [ -f "$fresh/station.toml" ] || fail "init: rc $rc, $err"
ls -A "$fresh" | grep -q '^\.station.toml.tmp-' && fail "init left its temporary file"
bad "the file init wrote, unedited" 'quorvex-fd: station.toml:1: missing key "call"' "$fresh" cabrillo
cp "$fresh/station.toml" "$scratch/station.written"
# Every example uncommented but the one bonus class A may not claim.
sed -E 's/^# ([a-z0-9_]+ = |\[)/\1/; /^site_responsibilities/d' "$scratch/station.written" >"$fresh/station.toml"
TZ=America/New_York run "$fresh" score
[ "$rc" = 0 ] && [[ "$err" == *"quorvex-fd: station.toml: warning: call, club, name, address, email still hold the example of quorvex-fd init"* ]] ||
  fail "score with init's examples uncommented: rc $rc, $err"
run "$fresh" check
[[ "$out" == "station.toml: warning: [[bonus]] "*"station.toml: warning: call, club, name, address, email still hold"* ]] ||
  fail "check with init's examples uncommented: rc $rc, $out"
run "$fresh" cabrillo
[ "$rc" = 0 ] && [[ "$out" == *"CALLSIGN: W1AW"* ]] || fail "cabrillo with the file init wrote: rc $rc, $err"
cp "$fresh/station.toml" "$scratch/station.before"
bad "init over an existing file" "quorvex-fd: station.toml exists already" "$fresh" init
cmp -s "$fresh/station.toml" "$scratch/station.before" || fail "init changed an existing station file"

run "$fresh" --version
[ "$rc" = 0 ] && [[ "$out" == "quorvex-fd "[0-9]*$'\n'"Copyright (C) "*"GNU GPL version 3 or later"* ]] ||
  fail "--version: rc $rc, \"$out\""
run "$fresh" --help
[ "$rc" = 0 ] && [[ "$out" == *"check"*"score"*"cabrillo"*"adif"*"dupes"*"init"* ]] || fail "--help: $out"
# A help or version text that cannot be written is a failure, as in the logger.
if [ -w /dev/full ]; then
  set +e
  "$bin" --help >/dev/full 2>"$scratch/err"
  rc=$?
  set -e
  [ "$rc" = 1 ] && grep -qF "cannot write to standard output" "$scratch/err" || fail "--help >/dev/full: rc $rc"
fi
set +e
"$bin" --version >&- 2>"$scratch/err"
rc=$?
set -e
[ "$rc" = 1 ] && grep -qF "cannot write to standard output" "$scratch/err" || fail "--version >&-: rc $rc"

echo "PASS: $(basename "$0")"
