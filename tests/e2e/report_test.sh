#!/usr/bin/env bash
# The Field Day report from the keyboard, printed by a build whose printer is
# a file: Alt+P, a call sign typed in lower case, Yes, and the bytes that
# reached the printer compared with the expected report (dates and times
# masked). Arguments: the program, the file it prints to.
. "$(dirname "$0")/lib.sh" "$1"
printer="${2:?usage: $0 PROGRAM PRINTER_FILE}"
expected="$(dirname "$0")/fixtures/report_expected.txt"

qx_workdir
printf '%s\r\n' \
  '"N2XYZ      1D WNY    10:02:00 06-27-2026  40m SSB               Y"' \
  '"AA1AA      2B CT     10:01:00 06-27-2026  20m CW                N"' \
  '"K1ABC      5A EMA    10:00:00 06-27-2026  20m CW                Y"' >"$QX_DIR/quorvex.log"
: >"$printer"

qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt p
qx_wait_for "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:"
qx_type "w1aw"
qx_keys Enter
qx_wait_for "YOU ARE ABOUT TO PRINT THE FIELD DAY REPORT."
qx_wait_for "IS LOADED WITH PAPER."
qx_type "y"
qx_wait_gone "YOU ARE ABOUT TO PRINT"
qx_until 5 grep -q "TOTAL POINTS SCORED:" "$printer" || qx_fail "the report did not reach the printer"
qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored

sed -E 's/Date: [0-9]{2}-[0-9]{2}-[0-9]{4} Time: [0-9]{2}:[0-9]{2}:[0-9]{2}/Date: MM-DD-YYYY Time: HH:MM:SS/' \
  "$printer" >"$QX_TMP/printed"
cmp "$QX_TMP/printed" "$expected" || {
  diff <(cat -A "$expected") <(cat -A "$QX_TMP/printed") >&2 || true
  qx_fail "the printed report differs from the expected one"
}
qx_pass
