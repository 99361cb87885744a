#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Field Day report from the keyboard, printed by a build whose printer is
# a file: Alt+P, a call sign typed in lower case, Yes, and the bytes that
# reached the printer compared with the expected report (dates and times
# masked). Arguments: the program, the file it prints to.
#
# With two more arguments, the private scheduler's script and the listener
# program, the build prints on the CUPS queue quorvex-e2e instead: the
# scheduler is started with that queue, whose printer is the listener, and
# the file is where the listener puts the job it received.
#
# QX_PRINTER_SETTING=option or =file: the program is one built for another
# printer, told the printer (the file, or cups:quorvex-e2e) by --printer or by
# the key printer of quorvex.toml (which takes the queue, never a file).
. "$(dirname "$0")/lib.sh" "$1"
printer="${2:?usage: $0 PROGRAM PRINTER_FILE [PRIVATE_CUPSD LISTENER]}"
expected="$(dirname "$0")/fixtures/report_expected.txt"
cupsd_script="${3:-}"
listener="${4:-}"

qx_workdir
printf '%s\r\n' \
  '"N2XYZ      1D WNY    10:02:00 06-27-2026  40m SSB               Y"' \
  '"AA1AA      2B CT     10:01:00 06-27-2026  20m CW                N"' \
  '"K1ABC      5A EMA    10:00:00 06-27-2026  20m CW                Y"' >"$QX_DIR/quorvex.log"
: >"$printer"

if [ -n "$cupsd_script" ]; then
  scheduler="$QX_TMP/scheduler"
  rm -f "$printer"
  qx_start_scheduler "$cupsd_script" "$listener" quorvex-e2e "$printer"
fi

destination="$printer"
[ -z "$cupsd_script" ] || destination="cups:quorvex-e2e"
case "${QX_PRINTER_SETTING:-}" in
  option) qx_args --printer "$destination" ;;
  file) printf 'printer = "%s"  # the report goes here\n' "$destination" >"$QX_DIR/quorvex.toml" ;;
  "") ;;
  *) qx_fail "QX_PRINTER_SETTING is option, file or empty, not $QX_PRINTER_SETTING" ;;
esac

qx_start_report
qx_type "y"
qx_wait_gone "YOU ARE ABOUT TO PRINT"
if ! qx_until 20 grep -qs "TOTAL POINTS SCORED:" "$printer"; then
  if [ -n "$cupsd_script" ]; then
    lpstat -W all -o >&2 || true
    cat "$scheduler/log/error_log" >&2 || true
  fi
  qx_fail "the report did not reach the printer"
fi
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
