#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# frame_writes.sh PROGRAM LOG_DIR: the terminal write() calls per drawn frame.
# Runs the real program in tmux (80x25, xterm-256color) under strace over a
# copy of LOG_DIR's log, goes to the contact list in search mode and pages
# down through it; prints the mean number of write() calls to the terminal
# per PgDn, each PgDn drawing one frame. Prints "-" when strace or tmux is
# missing or ptrace is not allowed.
set -euo pipefail
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
logs="$2"
presses=10
command -v strace >/dev/null && command -v tmux >/dev/null || { echo "-"; exit 0; }
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-frames.XXXXXX")"
tmx() { tmux -S "$work/sock" "$@"; }
trap 'tmx kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp "$logs/quorvex.log" "$work/quorvex.log"
cat >"$work/run" <<EOS
cd '$work'
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
exec strace -y -e trace=write -e signal=none -o '$work/trace' '$program'
EOS
tmx -f /dev/null new-session -d -s frames -x 80 -y 25 "sh '$work/run'"
# The terminal's writes, on whichever descriptor the program has it open.
writes() { { grep -E '^write\([0-9]+</dev/(pts/[0-9]+|tty[^>]*)>,' "$work/trace" 2>/dev/null || true; } | wc -l; }
settle() {
  local before
  before=-1
  while [ "$before" != "$(writes)" ]; do before="$(writes)"; sleep 0.3; done
}
sleep 0.5; settle
tmx send-keys -t frames M-s; settle
for _ in 1 2 3; do tmx send-keys -t frames Tab; settle; done
start="$(writes)"
for ((i = 0; i < presses; i++)); do tmx send-keys -t frames NPage; settle; done
end="$(writes)"
tmx send-keys -t frames M-x
if [ "$end" -le "$start" ]; then echo "-"; exit 0; fi
awk -v a="$start" -v b="$end" -v n="$presses" 'BEGIN { printf "%.1f\n", (b - a) / n }'
