#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The report on a printer that takes no bytes, from a build whose printer is a
# FIFO: the FIFO is held open and filled, never read. SIGTERM during the wait
# ends the program at once (long before the printer's 30-second time-out), as
# do Ctrl-C typed at the keyboard and closing the terminal. Arguments: the program, the FIFO it prints to.
. "$(dirname "$0")/lib.sh" "$1"
printer="${2:?usage: $0 PROGRAM PRINTER_FIFO}"

# A FIFO that nobody reads, already full.
stall_printer() {
  rm -f "$printer"
  mkfifo "$printer"
  exec 3<>"$printer"
  dd if=/dev/zero of="$printer" bs=4096 count=64 oflag=nonblock status=none 2>/dev/null || true
}

start_report() {
  qx_workdir
  printf '%s\r\n' '"K1ABC      5A EMA    10:00:00 06-27-2026  20m CW                Y"' >"$QX_DIR/quorvex.log"
  qx_start_report
  qx_type "y"
  # The report now waits on the printer; the screen is not drawn meanwhile.
  sleep 1
  kill -0 "$(qx_pid)" || qx_fail "the program ended before the printer wait"
}

stall_printer
start_report
kill -TERM "$(qx_pid)"
qx_expect_exit 0 10
qx_expect_terminal_restored

start_report
qx_keys C-c
qx_expect_exit 0 10
qx_expect_terminal_restored

start_report
pid="$(qx_pid)"
qx_tmux kill-session -t "$QX_SESSION"
qx_wait_pid_gone "$pid" 10

exec 3<&-
rm -f "$printer"
qx_pass
