#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two contacts typed as an operator types them: the first with its band/mode
# chosen from the pick list with the cursor keys, the second keeping it with
# Enter. The log file must hold both entries byte for byte, in the order
# recorded, the time stamps matched by their pattern.
. "$(dirname "$0")/lib.sh" "$1"

HINT='Press the "Enter" key'

qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"

# Waits until the log holds N lines.
log_lines() { [ -f "$QX_DIR/quorvex.log" ] && [ "$(wc -l <"$QX_DIR/quorvex.log")" -eq "$1" ]; }
wait_log_lines() { qx_until 5 log_lines "$1" || qx_fail "the log does not hold $1 entries"; }

qx_type "W1AW"
qx_keys Enter
qx_type "3A"
qx_keys Enter
qx_wait_for "$HINT"
qx_wait_for "160m VOICE"
qx_keys Space
# The first Down selects "160m VOICE"; 17 more reach "20m CW".
for _ in $(seq 18); do qx_keys Down; done
qx_keys Enter
qx_wait_gone "$HINT"
qx_type "y"
qx_keys Enter
wait_log_lines 1
qx_wait_for "20m CW"

qx_type "K1ABC"
qx_keys Enter
qx_type "2B"
qx_keys Enter
qx_wait_for "$HINT"
qx_keys Enter
qx_wait_gone "$HINT"
qx_type "N"
qx_keys Enter
wait_log_lines 2

qx_alt e
qx_expect_exit 0

stamp='[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]'
LC_ALL=C sed "s/$stamp/HH:MM:SS MM-DD-YYYY/g" "$QX_DIR/quorvex.log" >"$QX_TMP/found"
printf '"%s"\r\n' \
  "W1AW       3A        HH:MM:SS MM-DD-YYYY  20m CW                y" \
  "K1ABC      2B        HH:MM:SS MM-DD-YYYY  20m CW                N" >"$QX_TMP/expected"
cmp "$QX_TMP/expected" "$QX_TMP/found" ||
  qx_fail "log file differs: $(od -c "$QX_DIR/quorvex.log" | head -20)"

qx_pass
