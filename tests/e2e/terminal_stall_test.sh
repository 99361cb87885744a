#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a terminal that stops reading (its tmux server stopped,
# as a frozen ssh link stops): SIGTERM and SIGHUP still end it at once. And on
# a terminal that an earlier program left non-blocking: a burst of frames the
# terminal cannot take at once arrives whole, and the terminal's flags are
# put back as they were.
. "$(dirname "$0")/lib.sh" "$1"

command -v perl >/dev/null 2>&1 || { echo "SKIP: perl is not installed"; exit 77; }

CAPTION="Tevrin's Quorvex System"
BOTTOM="  └─────────────────────────────────────────────────────────────────────────┘"

trap 'qx_resume_terminal; qx_cleanup' EXIT

# 1. A stalled terminal and a terminating signal: the program gives the
#    terminal a quarter of a second, then ends without it (the bound here is
#    3 s, for a busy machine; without the mend it never ends) and exits as
#    after Exit.
for signal in TERM HUP; do
  qx_workdir
  qx_start 25
  qx_wait_for "$CAPTION"
  pid="$(qx_pid)"
  qx_stall "$pid"
  started="$(date +%s%N)"
  kill "-$signal" "$pid"
  if ! qx_until 3 qx_gone "$pid"; then
    qx_resume_terminal
    qx_fail "SIG$signal did not end the program on a stalled terminal"
  fi
  echo "SIG$signal on a stalled terminal: ended after $((($(date +%s%N) - started) / 1000000)) ms"
  qx_resume_terminal
  qx_expect_exit 0
done

# 2. A terminal left non-blocking by a program before: the frames that do not
#    fit at once wait for the terminal, and the flags are put back.
qx_workdir
cat >"$QX_TMP/nonblocking" <<EOF
#!/bin/sh
flags() { perl -MFcntl -e 'print((fcntl(STDIN, F_GETFL, 0) & O_NONBLOCK) ? "non-blocking\n" : "blocking\n")'; }
perl -MFcntl -e 'fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: \$!"'
flags >.flags-before
'$QX_BIN'
rc=\$?
flags >.flags-after
exit \$rc
EOF
chmod +x "$QX_TMP/nonblocking"
QX_BIN="$QX_TMP/nonblocking"
qx_start 25
qx_wait_for "$CAPTION"
[ "$(cat "$QX_DIR/.flags-before")" = non-blocking ] || qx_fail "the terminal was not made non-blocking"
program="$(pgrep -P "$(qx_pid)")" || qx_fail "no program under the wrapper"
qx_stall "$program"
qx_resume_terminal
qx_until 5 qx_shows "$BOTTOM" || qx_fail "the bottom border is missing after the burst"
qx_expect_row 0 "$CAPTION"
qx_expect_row 8 "Record"
qx_alt s
qx_wait_for "Find"
qx_alt e
qx_expect_exit 0
[ "$(cat "$QX_DIR/.flags-after")" = non-blocking ] ||
  qx_fail "the terminal's flags were not put back: $(cat "$QX_DIR/.flags-after")"
qx_expect_terminal_restored

qx_pass
