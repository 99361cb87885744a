#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with odd things in the log's place and an odd terminal: a
# FIFO, /dev/null and /dev/zero (under a memory limit) named quorvex.log are
# refused at start with exit code 1 before the terminal is touched, and a log
# too large for the memory limit is named with its size; a terminal
# that cannot place the cursor is refused too; keys and clicks sent while the
# window is too small are dropped, and the program goes on.
. "$(dirname "$0")/lib.sh" "$1"

# expect_refused WHAT MESSAGE: runs the program in $QX_DIR without a terminal
# under a memory limit and expects exit code 1 and MESSAGE on standard error.
expect_refused() {
  local rc=0
  (cd "$QX_DIR" && ulimit -v 400000 && timeout 20 "$QX_BIN" </dev/null >out 2>err) || rc=$?
  [ "$rc" = 1 ] || qx_fail "$1: exit code $rc, expected 1 ($(cat "$QX_DIR/err"))"
  grep -qF -- "$2" "$QX_DIR/err" || qx_fail "$1: no \"$2\" in: $(cat "$QX_DIR/err")"
}

qx_workdir
mkfifo "$QX_DIR/quorvex.log"
expect_refused "FIFO" "cannot read the log file quorvex.log: it is a FIFO (named pipe), not a regular file. Nothing was changed; rename or remove it"

for device in /dev/null /dev/zero; do
  qx_workdir
  ln -s "$device" "$QX_DIR/quorvex.log"
  expect_refused "$device" "quorvex.log: it is a character device, not a regular file"
  [ -L "$QX_DIR/quorvex.log" ] || qx_fail "$device: the link was replaced"
done

# A log larger than the memory the program may use.
qx_workdir
truncate -s 2G "$QX_DIR/quorvex.log"
expect_refused "huge log" "cannot read the log file quorvex.log: at 2147483648 bytes it is too large for the memory available. Nothing was changed; free memory"

# A terminal type without cursor addressing.
qx_workdir
QX_TERM=dumb qx_start 25
qx_expect_exit 1
qx_shows_wrapped 'the terminal type "dumb" cannot place the cursor' ||
  qx_fail "no message for TERM=dumb: $(qx_screen)"

# Too small: typing, Enter, Alt+E and clicks on the hidden window change nothing.
qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_resize 60 20
qx_wait_for_wrapped "Quorvex needs a terminal of at least 80x24; this one is 60x20."
qx_type "BLINDCALL"
qx_keys Enter
qx_alt e
qx_click 0 0
qx_click 0 79
qx_click 10 10
qx_resize 80 25
qx_wait_for "Tevrin's Quorvex System"
qx_hides "BLINDCALL" || qx_fail "a key typed into the hidden window reached a box"
kill -0 "$(qx_pid)" || qx_fail "the program ended while its window was hidden"
[ ! -s "$QX_DIR/quorvex.log" ] || qx_fail "a contact was recorded blind: $(cat "$QX_DIR/quorvex.log")"
qx_type "K9SEEN"
qx_wait_for "K9SEEN"
qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored
qx_pass
