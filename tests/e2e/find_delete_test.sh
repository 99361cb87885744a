#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Search mode on a prepared log: a call sign typed in lower case, found with
# Alt+F, deleted with Alt+D and Yes. The log file must then hold the other
# contacts byte for byte, in the sorted order of the contact list.
. "$(dirname "$0")/lib.sh" "$1"

W1AW='W1AW       3A        14:05:07 06-27-2026  20m CW                Y'
K1ABC='K1ABC      2B        14:06:10 06-27-2026  40m SSB               N'
AA1A='AA1A       1D        14:07:42 06-27-2026  20m CW                Y'

qx_workdir
printf '"%s"\r\n' "$W1AW" "$K1ABC" "$AA1A" >"$QX_DIR/quorvex.log"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"

qx_alt s
qx_wait_for "$K1ABC"
qx_type "k1abc"
qx_alt f
qx_alt d
qx_wait_for "DELETE K1ABC?"
qx_type "y"
qx_wait_gone "DELETE K1ABC?"
qx_wait_gone "$K1ABC"
qx_wait_for "$W1AW"

printf '"%s"\r\n' "$AA1A" "$W1AW" >"$QX_TMP/expected"
same_log() { cmp -s "$QX_TMP/expected" "$QX_DIR/quorvex.log"; }
qx_until 5 same_log || qx_fail "log file differs: $(od -c "$QX_DIR/quorvex.log" | head -20)"

qx_alt e
qx_expect_exit 0
same_log || qx_fail "log file changed at exit"

qx_pass
