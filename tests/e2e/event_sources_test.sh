#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Outside event sources on the real terminal backend, through a small demo
# program: a line written to a FIFO, an eventfd written by a thread and a
# timer each reach the screen through the toolkit's event loop, and waiting
# for them costs no CPU time (no polling in a loop).
. "$(dirname "$0")/lib.sh" "$1"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$(qx_pid)/stat"; }

qx_workdir
mkfifo "$QX_DIR/feed"
qx_args feed
qx_start 25
qx_wait_for "Event sources demo"
qx_wait_for "ticks: 3"
echo W1AW >"$QX_DIR/feed"
qx_wait_for "line: W1AW"
echo thread >"$QX_DIR/feed"
qx_wait_for "thread: 1"
qx_wait_for "line: thread"
# A second of waiting with the timer running: a loop that polled would take
# most of it.
before="$(cpu_ticks)"
sleep 1
after="$(cpu_ticks)"
[ $((after - before)) -lt "$(($(getconf CLK_TCK) / 4))" ] ||
  qx_fail "waiting for events took $((after - before)) clock ticks of CPU time in a second"
qx_keys C-c
qx_expect_exit 0
qx_expect_terminal_restored
qx_pass
