#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The messages the real program writes to standard error at start-up name
# things that come from the club folder, which every laptop of the club
# receives: the settings file's values, the other stations' folder names, the
# conflict copies Syncthing names. A control character among them (an escape
# sequence that retitles or clears the terminal) goes out as \uXXXX, never raw.
. "$(dirname "$0")/lib.sh" "$1"

# no_raw_controls FILE: FILE holds no control byte but the line feeds, and no
# C1 control in UTF-8.
no_raw_controls() {
  ! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' "$1"
}

# A club folder that is not there, named by a settings file with escapes in it:
# the program ends before taking the terminal.
qx_workdir
printf 'club = "\\u001b]2;pwned\\u0007\\u009b2Jgone"\n' >"$QX_DIR/quorvex.toml"
rc=0
(cd "$QX_DIR" && "$QX_BIN" 2>"$QX_TMP/err") || rc=$?
[ "$rc" = 1 ] || qx_fail "exit code $rc for a club folder that is not there"
grep -qF 'the club folder \u001B]2;pwned\u0007\u009B2Jgone cannot be used' "$QX_TMP/err" ||
  qx_fail "the club folder is not named with its controls escaped: $(cat -v "$QX_TMP/err")"
no_raw_controls "$QX_TMP/err" || qx_fail "raw control bytes on standard error: $(cat -v "$QX_TMP/err")"

# A station skipped and a conflict copy, both named with escapes: the
# messages before the terminal is taken.
qx_workdir
club="$QX_DIR"
bad=$'\e[2Jbad'
mkdir -p "$club/own" "$club/$bad"
head -c 3000 /dev/zero | tr '\0' 'x' >"$club/$bad/quorvex.log"
printf '"%s"\r\n' 'W1AW       3A        14:05:07 06-27-2026  20m CW                Y' \
  >"$club/own/quorvex.sync-conflict-"$'\e]2;t\a'".log"
real="$QX_BIN"
QX_BIN="$QX_TMP/with-stderr"
printf '#!/bin/sh\nexec "%s" "$@" 2>"%s"\n' "$real" "$QX_TMP/err2" >"$QX_BIN"
chmod +x "$QX_BIN"
QX_DIR="$club/own"
qx_args --club .. --laptop own
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt e
qx_expect_exit 0
grep -qF 'station \u001B[2Jbad skipped: ' "$QX_TMP/err2" ||
  qx_fail "the skipped station is not named with its controls escaped: $(cat -v "$QX_TMP/err2")"
grep -qF 'quorvex.sync-conflict-\u001B]2;t\u0007.log' "$QX_TMP/err2" ||
  qx_fail "the conflict copy is not named with its controls escaped: $(cat -v "$QX_TMP/err2")"
no_raw_controls "$QX_TMP/err2" || qx_fail "raw control bytes on standard error: $(cat -v "$QX_TMP/err2")"
qx_pass
