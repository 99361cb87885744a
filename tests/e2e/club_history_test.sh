#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The club's call history through the window: a call station b worked shows
# b's exchange at station a; with fill_exchange on, Enter from Call leaves the
# Exchange box filled with it and selected, so that the exchange typed then
# replaces it whole; a part of a call lists the club's calls that hold it.
. "$(dirname "$0")/lib.sh" "$1"

qx_workdir
club="$QX_DIR"
mkdir -p "$club/a" "$club/b"
printf '"%s"\r\n' 'K1ABC      2A CT     14:05:07 06-27-2026  40m SSB               Y' >"$club/b/quorvex.log"
printf 'fill_exchange = true\ncheck_partial = "MASTER.SCP"\n' >"$club/a/quorvex.toml"
printf '# calls heard before\r\nK1ABQ\r\nW1AW\r\n' >"$club/a/MASTER.SCP"

QX_DIR="$club/a"
qx_args --club .. --laptop a
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
# A part of the call: the club's calls and the check-partial file's that hold it.
qx_type "1ab"
qx_wait_for "1AB: K1ABC K1ABQ" 3
qx_keys BSpace BSpace BSpace
qx_type "k1abc"
qx_wait_for "K1ABC sent 2A CT (b), worked 40m SSB (b)" 3
qx_keys Enter
# The boxes' row (screen row 5): the Exchange box holds b's exchange.
boxes_show() { qx_row 5 | grep -qF -- "$1"; }
qx_until 3 boxes_show '│2A CT   │' ||
  qx_fail "the Exchange box was not filled: $(qx_screen)"
# Typed over: the selection goes at the first key.
qx_type "1d ct"
qx_until 3 boxes_show '│1d ct   │' ||
  qx_fail "the exchange typed did not replace the filled one: $(qx_screen)"
qx_keys Enter
qx_wait_for 'Press the "Enter" key'
qx_keys Space
for _ in $(seq 18); do qx_keys Down; done
qx_keys Enter
qx_type "y"
qx_keys Enter
qx_until 5 grep -qi "^\"K1ABC      1D CT " "$club/a/quorvex.log" ||
  qx_fail "a's log does not hold the exchange typed: $(cat -A "$club/a/quorvex.log" 2>&1)"
qx_alt e
qx_expect_exit 0

# A check-partial file that is a FIFO: named on the notice line, never
# opened (the start does not wait on it), and the club's calls still listed.
mkfifo "$club/a/FIFO.SCP"
printf 'fill_exchange = true\ncheck_partial = "FIFO.SCP"\n' >"$club/a/quorvex.toml"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_wait_for "check-partial file FIFO.SCP not read: a FIFO (named pipe)" 3
qx_type "1ab"
qx_wait_for "1AB: K1ABC " 3
qx_hides "K1ABQ" || qx_fail "a call of the earlier file is listed"
qx_alt e
qx_expect_exit 0
qx_pass
