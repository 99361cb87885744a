#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# report_run.sh PROGRAM LOG_DIR PRINTER_FILE [RUNS]: the Field Day report
# through the real program, as the operator runs it: PROGRAM (a build whose
# printer is PRINTER_FILE) in tmux (80x25, xterm-256color) over a copy of
# LOG_DIR's log; Alt+P, a call sign, Enter, and the time from the "y" that
# confirms until the report's last byte (the closing form feed) is in the
# file. Prints the median of RUNS runs (default 5) in milliseconds, or "-"
# when tmux is missing or the report did not arrive.
set -euo pipefail
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
logs="$2"
printer="$3"
runs="${4:-5}"
command -v tmux >/dev/null || { echo "-"; exit 0; }
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-report.XXXXXX")"
tmx() { tmux -S "$work/sock" "$@"; }
trap 'tmx kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cat >"$work/run" <<EOS
cd '$work'
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
exec '$program'
EOS
shows() { tmx capture-pane -p -t report 2>/dev/null | grep -qF -- "$1"; }
wait_for() {
  local tries=400
  until shows "$1"; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.025
    tries=$((tries - 1))
  done
}
# The report ends with a form feed on a line of its own.
complete() { [ "$(tail -c 3 "$printer" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 0c0d0a ]; }

for ((i = 0; i < runs; i++)); do
  cp "$logs/quorvex.log" "$work/quorvex.log"
  : >"$printer"
  tmx -f /dev/null new-session -d -s report -x 80 -y 25 "sh '$work/run'"
  wait_for "Tevrin's Quorvex System" || { echo "-"; exit 0; }
  tmx send-keys -t report M-p
  wait_for "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:" || { echo "-"; exit 0; }
  tmx send-keys -t report -l w1aw
  tmx send-keys -t report Enter
  wait_for "IS LOADED WITH PAPER." || { echo "-"; exit 0; }
  start=$EPOCHREALTIME
  tmx send-keys -t report -l y
  until complete; do
    awk -v s="$start" -v n="$EPOCHREALTIME" 'BEGIN { exit !(n - s > 120) }' && { echo "-"; exit 0; }
  done
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }' >>"$work/times"
  tmx send-keys -t report M-e
  tmx kill-server >/dev/null 2>&1 || true
done
sort -g "$work/times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
