#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Another laptop's links in the club folder, the real program under strace:
# a station's log linked to a character device (a serial port's stand-in),
# one linked out of the club folder to a file of this laptop, a mark and the
# station file linked out too. The stations are skipped with their notice,
# the good one is read, and none of the linked files is ever opened.
. "$(dirname "$0")/lib.sh" "$1"

if ! command -v strace >/dev/null 2>&1 || ! strace -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace is not installed or may not trace here"
  exit 77
fi

qx_workdir
club="$QX_DIR/club"
away="$QX_DIR/away"
mkdir -p "$club/own" "$club/good" "$club/tty" "$club/out" "$away"
line='W1AW       3A        14:05:07 06-27-2026  20m CW                Y'
printf '"%s"\r\n' "$line" >"$club/good/quorvex.log"
printf '"%s"\r\n' "${line/W1AW/K9OUT}" >"$away/secret.log"
printf 'laptop = "x"\n' >"$away/mark"
printf 'call = "W1AW"\nclass = "3A"\nsection = "CT"\npower_watts = 5\npower_source = "battery"\n' >"$away/station.toml"
ln -s /dev/zero "$club/tty/quorvex.log"
ln -s "$away/secret.log" "$club/out/quorvex.log"
ln -s "$away/mark" "$club/good/quorvex.laptop"
ln -s "$away/station.toml" "$club/station.toml"

# The program under strace, recording every open of it and its threads.
trace="$QX_TMP/opens"
printf '#!/bin/sh\nexec strace -f -qq -o %s -e trace=open,openat,openat2 %s "$@"\n' \
  "'$trace'" "'$QX_BIN'" >"$QX_TMP/traced"
chmod +x "$QX_TMP/traced"
QX_BIN="$QX_TMP/traced"
QX_DIR="$club/own"
qx_args --club .. --laptop own
qx_start 25
qx_wait_for "Tevrin's Quorvex System" 10
qx_wait_for "skipped: " 5
qx_row 11 | grep -q "skipped: .*out" || qx_fail "station out is not named as skipped: $(qx_row 11)"
qx_row 11 | grep -q "skipped: .*tty" || qx_fail "station tty is not named as skipped: $(qx_row 11)"
qx_type "k9out"
sleep 0.3
qx_hides "K9OUT worked" || qx_fail "the log linked out of the club folder was read"
for _ in 1 2 3 4 5; do qx_keys BSpace; done
qx_type "w1aw"
qx_wait_for "W1AW sent 3A (good), worked 20m CW (good)" 3
for _ in 1 2 3 4; do qx_keys BSpace; done
qx_alt e
qx_expect_exit 0

[ -s "$trace" ] || qx_fail "strace wrote nothing"
grep -q 'good/quorvex.log' "$trace" || qx_fail "the good station's log was not opened: the trace misses opens"
if grep -E '"(/dev/zero|[^"]*/away/[^"]*|[^"]*/(tty|out)/quorvex\.log|[^"]*/club/station\.toml|[^"]*good/quorvex\.laptop)"' "$trace"; then
  qx_fail "a file linked out of the club folder, or to a device, was opened"
fi
qx_pass
