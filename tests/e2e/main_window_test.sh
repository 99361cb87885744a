#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window over a log of three contacts: the rows of log-entry mode,
# search mode with the sorted list, back to log-entry mode, the About window
# and its Exit, then Alt+E with exit code 0. A second copy started in the same
# directory says so and ends without touching the log.
. "$(dirname "$0")/lib.sh" "$1"

qx_workdir
printf '%s\r\n' \
  '"N2XYZ      1D WNY    10:02:00 06-27-2026  40m SSB               Y"' \
  '"AA1AA      2B CT     10:01:00 06-27-2026  20m CW                N"' \
  '"K1ABC      5A EMA    10:00:00 06-27-2026  20m CW                Y"' >"$QX_DIR/quorvex.log"
cp "$QX_DIR/quorvex.log" "$QX_TMP/log.before"

qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_expect_row 2 "Contact"
qx_expect_row 3 "Call        Exchange  Time/Date            Frequency/Mode       QSL?"
qx_expect_row 8 "Record"
qx_hides "K1ABC" || qx_fail "the contact list is shown in log-entry mode"

# A second copy in the same directory.
second="$(cd "$QX_DIR" && "$QX_BIN" 2>&1 </dev/null)" && qx_fail "a second copy started"
case "$second" in
  *"another copy of Quorvex is already running"*) ;;
  *) qx_fail "the second copy said: $second" ;;
esac

qx_alt s
qx_wait_for "K1ABC"
qx_expect_row 8 "Find"
qx_expect_row 8 "Delete"
qx_expect_row 12 "Call        Exchange"
qx_expect_row 13 "AA1AA      2B CT     10:01:00 06-27-2026  20m CW                N"
qx_expect_row 14 "K1ABC"
qx_expect_row 15 "N2XYZ"
qx_hides "Record" || qx_fail "Record is shown in search mode"

qx_alt l
qx_wait_gone "K1ABC"
qx_expect_row 3 "Frequency/Mode"

qx_alt a
qx_wait_for "About Quorvex..."
qx_wait_for "Tevrin's Quorvex System - a Field Day logger"
qx_alt e
qx_wait_gone "About Quorvex..."
qx_hides "Field Day logger" || qx_fail "the About window is still drawn"

qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored
cmp -s "$QX_DIR/quorvex.log" "$QX_TMP/log.before" || qx_fail "the log changed"
qx_pass
