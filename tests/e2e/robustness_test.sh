#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program against a rough terminal: resized in the middle of a modal
# box, started too small, hung up while a box is open, and terminated while a
# printer alert is shown. Each time the terminal is handed back and no
# recorded contact is lost.
#   robustness_test.sh PROGRAM [PRINTER]   PRINTER: the device the program
#   prints on (default /dev/lp0); the last case needs it to be missing.
. "$(dirname "$0")/lib.sh" "$1"
printer="${2:-/dev/lp0}"

CAPTION="Tevrin's Quorvex System"

# record CALL EXCHANGE: one contact typed the operator's way, the first
# band/mode of the pick list.
record() {
  qx_type "$1"
  qx_keys Enter
  qx_type "$2"
  qx_keys Enter Space Home Enter
  qx_type "y"
  qx_keys Enter
}

# expect_log CALL...: the log holds exactly these contacts, in this order.
expect_log() {
  local want="$#" have
  have="$(grep -c '^"' "$QX_DIR/quorvex.log" 2>/dev/null || true)"
  [ "$have" = "$want" ] || qx_fail "the log holds ${have:-no} entries, expected $want: $(cat -A "$QX_DIR/quorvex.log" 2>&1)"
  local i=1 call line
  for call in "$@"; do
    line="$(sed -n "${i}p" "$QX_DIR/quorvex.log")"
    case "$line" in
      "\"$call "*"\""$'\r') ;;
      *) qx_fail "log entry $i is not the contact of $call: $(printf '%s' "$line" | cat -A)" ;;
    esac
    [ "${#line}" = 68 ] || qx_fail "log entry $i is ${#line} bytes long, not 68 with its quotes and CR"
    i=$((i + 1))
  done
}

logged() { [ "$(grep -c '^"' "$QX_DIR/quorvex.log" 2>/dev/null)" = "$1" ]; }

# 1. A resize in the middle of a modal box: the box outlives the notice and
#    still takes its answer.
qx_workdir
qx_start 25
qx_wait_for "$CAPTION"
qx_alt s
qx_alt d
qx_wait_for "Delete Advisory:"
qx_wait_for "YOU MUST FIRST FIND AN ENTRY"
qx_resize 60 20
qx_wait_for_wrapped "Quorvex needs a terminal of at least 80x24; this one is 60x20."
qx_resize 80 25
qx_wait_for "Delete Advisory:"
qx_wait_for "BEFORE YOU CAN DELETE IT."
qx_keys Enter
qx_wait_gone "Delete Advisory:"
qx_wait_for "$CAPTION"
qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored

# 2. Started on a terminal smaller than 80x25: the notice, then the window once
#    it has grown.
qx_workdir
qx_start 20 70
qx_wait_for_wrapped "Quorvex needs a terminal of at least 80x24; this one is 70x20."
qx_hides "$CAPTION" || qx_fail "the window is drawn on a 70x20 terminal"
qx_resize 80 25
qx_wait_for "$CAPTION"
qx_expect_row 1 "Print reports"
qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored

# 3. SIGHUP while a message box is open: exit 0, terminal back, log intact.
qx_workdir
qx_start 25
qx_wait_for "$CAPTION"
record K1ABC 3A
qx_until 5 logged 1 || qx_fail "the contact was not recorded"
qx_alt s
qx_alt d
qx_wait_for "Delete Advisory:"
kill -HUP "$(qx_pid)"
qx_expect_exit 0
qx_expect_terminal_restored
expect_log K1ABC

# 4. SIGTERM while a printer alert is shown: exit 0, terminal back, both
#    contacts kept. The printer device is missing, so the report's first line
#    stops at an alert (code 68).
if [ -e "$printer" ]; then
  echo "SKIP: SIGTERM while printing: $printer exists here and would really print"
else
  qx_workdir
  qx_start 25
  qx_wait_for "$CAPTION"
  record W1AW 2A
  record N0XYZ 1D
  qx_until 5 logged 2 || qx_fail "the two contacts were not recorded"
  qx_alt p
  qx_wait_for "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:"
  qx_type "k9stn"
  qx_keys Enter
  qx_wait_for "Report Processing:"
  qx_type "y"
  qx_wait_for "Printer Alert:"
  kill -TERM "$(qx_pid)"
  qx_expect_exit 0
  qx_expect_terminal_restored
  expect_log W1AW N0XYZ
fi

qx_pass
