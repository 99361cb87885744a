#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Contacts from WSJT-X, end to end: the real program listens on a free port of
# the loopback (--wsjtx) while the operator is half-way through typing a call;
# two QSO Logged datagrams from the tests' sender (the one udp_daemon reads
# back in wsjtx_udp_daemon_test.sh) are logged byte for byte, in local time,
# and take their places in the list, while the box, the cursor and the text
# typed stay as they were; a repeat is logged once, a bad datagram is named in
# the notice, and a flood leaves the keys answering.
#   wsjtx_test.sh PATH_TO_QUORVEX PATH_TO_WSJTX_SEND
. "$(dirname "$0")/lib.sh" "$1"
send="${2:?usage: $0 PATH_TO_QUORVEX PATH_TO_WSJTX_SEND}"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

port="$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
log_lines() { [ -f "$QX_DIR/quorvex.log" ] && [ "$(wc -l <"$QX_DIR/quorvex.log")" -eq "$1" ]; }
wait_log_lines() { qx_until 5 log_lines "$1" || qx_fail "the log does not hold $1 entries"; }

qx_workdir
# The laptop's zone is fixed, so that the local stamps are known: US Eastern,
# summer time in June.
QX_BIN_REAL="$QX_BIN"
QX_BIN="$QX_TMP/quorvex-eastern"
printf '#!/bin/sh\nTZ=EST5EDT,M3.2.0,M11.1.0 exec "%s" "$@"\n' "$QX_BIN_REAL" >"$QX_BIN"
chmod +x "$QX_BIN"
qx_args --wsjtx "127.0.0.1:$port"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"

# Half-way through a call sign, the cursor after "VE3".
qx_type "VE3"
qx_wait_for "VE3"
cursor_before="$(qx_pane '#{cursor_x},#{cursor_y}')"
row_before="$(qx_screen | grep -n 'VE3' | head -1)"

"$send" "$port" heartbeat
"$send" "$port" logged K1ABC "3A EMA" 2026-06-27 18:05:07 14075500
"$send" "$port" logged W9XYZ "1D WI" 2026-06-28 03:59:59 7074600
wait_log_lines 2
qx_wait_for "WSJT-X: logged W9XYZ, 40m DATA"
[ "$(qx_pane '#{cursor_x},#{cursor_y}')" = "$cursor_before" ] ||
  qx_fail "the cursor moved from $cursor_before to $(qx_pane '#{cursor_x},#{cursor_y}')"
[ "$(qx_screen | grep -n 'VE3' | head -1)" = "$row_before" ] || qx_fail "the call box changed"

# The same contact again is logged once; a bad datagram is named.
"$send" "$port" logged K1ABC "3A EMA" 2026-06-27 18:05:07 14075500
qx_wait_for "WSJT-X: K1ABC sent again, logged once"
"$send" "$port" logged K2OOB "2A NNY" 2026-06-27 18:06:00 18101500
qx_wait_for "WSJT-X: K2OOB NOT logged: 18.1015 MHz"

# A flood of datagrams, mostly bad ones: the keys go on being answered.
"$send" "$port" flood 20000 &
flood=$!
qx_type "XYZ"
qx_wait_for "VE3XYZ"
wait "$flood"
log_lines 2 || qx_fail "the flood logged something: $(cat "$QX_DIR/quorvex.log")"

# The operator finishes the contact as ever.
qx_keys Enter
qx_type "2B"
qx_keys Enter
qx_wait_for 'Press the "Enter" key'
qx_keys Space Home Enter
qx_type "Y"
qx_keys Enter
wait_log_lines 3

entry() { printf '"%-11s%-10s%s  %-18s    "\r\n' "$@"; }
{
  entry K1ABC "3A EMA" "14:05:07 06-27-2026" "20m DATA"
  entry W9XYZ "1D WI" "23:59:59 06-27-2026" "40m DATA"
} >"$QX_TMP/expected"
head -c "$(wc -c <"$QX_TMP/expected")" "$QX_DIR/quorvex.log" >"$QX_TMP/found"
cmp "$QX_TMP/expected" "$QX_TMP/found" ||
  qx_fail "log differs: $(od -c "$QX_DIR/quorvex.log" | head -20)"
tail -n 1 "$QX_DIR/quorvex.log" | grep -q '^"VE3XYZ     2B        ' ||
  qx_fail "the operator's contact is not the third entry: $(tail -n 1 "$QX_DIR/quorvex.log")"

# The list, in search mode, holds the three in their sorted places.
qx_alt s
qx_wait_for "K1ABC      3A EMA"
screen="$(qx_screen)"
k1="$(grep -n 'K1ABC      3A EMA    14:05:07 06-27-2026  20m DATA' <<<"$screen" | cut -d: -f1)"
ve3="$(grep -n 'VE3XYZ     2B' <<<"$screen" | cut -d: -f1)"
w9="$(grep -n 'W9XYZ      1D WI     23:59:59 06-27-2026  40m DATA' <<<"$screen" | cut -d: -f1)"
[ -n "$k1" ] && [ -n "$ve3" ] && [ -n "$w9" ] && [ "$k1" -lt "$ve3" ] && [ "$ve3" -lt "$w9" ] ||
  qx_fail "the list does not show the three contacts in order"

qx_alt e
qx_expect_exit 0

# A terminal that takes no output holds the program in its write (a frozen
# ssh link); WSJT-X logs a contact meanwhile, and the hangup ends the program:
# the contact is in the log all the same.
trap 'qx_resume_terminal; qx_cleanup' EXIT
qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
pid="$(qx_pid)"
qx_stall "$pid"
"$send" "$port" logged K3HUP "2A WPA" 2026-06-27 18:10:00 14075500
kill -HUP "$pid"
qx_until 5 qx_gone "$pid" || { qx_resume_terminal; qx_fail "SIGHUP did not end the program"; }
qx_resume_terminal
grep -q '^"K3HUP      2A WPA    14:10:00 06-27-2026  20m DATA' "$QX_DIR/quorvex.log" ||
  qx_fail "the contact sent while the terminal was stalled is not in the log"
qx_pass
