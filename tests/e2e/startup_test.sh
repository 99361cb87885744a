#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and exit of the real program on 80x25 and 80x24 terminals in an
# empty directory: the main window's caption and menu, a terminal made too
# small and large again, Alt+E or SIGTERM ending it with 0 and the terminal
# handed back; --help and --version onto a full device fail with a message.
. "$(dirname "$0")/lib.sh" "$1"

expect_main_window() {
  qx_wait_for "Tevrin's Quorvex System"
  qx_expect_row 0 "Tevrin's Quorvex System"
  local item
  for item in "Search" "Log entry" "Print reports" "About" "Exit"; do
    qx_expect_row 1 "$item"
  done
}

for rows in 25 24; do
  qx_workdir
  qx_start "$rows"
  expect_main_window
  if [ "$rows" = 25 ]; then
    qx_resize 60 20
    qx_wait_for_wrapped "Quorvex needs a terminal of at least 80x24; this one is 60x20."
    qx_wait_gone "Tevrin's Quorvex System"
    qx_resize 80 25
    expect_main_window
  fi
  qx_alt e
  qx_expect_exit 0
  qx_expect_terminal_restored
done

# A terminating signal ends it as closing the main window does.
qx_workdir
qx_start 25
expect_main_window
kill -TERM "$(qx_pid)"
qx_expect_exit 0
qx_expect_terminal_restored

# --help and --version whose output cannot be written say so and fail.
if [ -w /dev/full ]; then
  for arg in --help --version; do
    rc=0
    "$QX_BIN" "$arg" >/dev/full 2>"$QX_TMP/err" || rc=$?
    [ "$rc" = 1 ] || qx_fail "$arg on a full device: exit code $rc, expected 1"
    grep -qF "quorvex: cannot write to standard output: No space left on device" "$QX_TMP/err" ||
      qx_fail "$arg on a full device: no message: $(cat "$QX_TMP/err")"
  done
else
  echo "SKIP (part): no /dev/full for --help and --version on a full device"
fi

qx_pass
