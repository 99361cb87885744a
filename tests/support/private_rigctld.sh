#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A rigctld of the test's own with Hamlib's dummy radio (model 1), on a free
# loopback port; its pid and port are kept in DIR.
#
#   private_rigctld.sh start DIR [PORT [OWNER]]
#       starts it on PORT (0 or none: a free port) and prints the port once
#       the daemon answers; when the process OWNER ends (a test killed before
#       it could stop the daemon), the daemon is stopped within a second
#   private_rigctld.sh stop DIR
#       stops it and waits for it to end
#   private_rigctld.sh set DIR COMMAND...
#       rigctl's COMMAND to the radio, e.g. F 7030000 M CW 0
#   private_rigctld.sh ask DIR COMMAND...
#       the same, printing the radio's answer (t: the PTT, 0 or 1)
#
# The dummy radio keys its PTT itself (-P RIG), so that rigctl t reads what was
# set. With QX_RIGCTLD_LOG=1 in the environment, the daemon logs every
# request it gets to DIR/rigctld.log (send_morse's text among them).
#
# With QX_RIGCTLD_VFO_MODE set, the daemon runs with --vfo: each command
# names its VFO. start exits 77 with a message where rigctld or rigctl is
# missing, 1 on any other failure. Every wait is bounded.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/random_port.sh"

usage="usage: $0 start DIR [PORT [OWNER]] | stop DIR | set DIR COMMAND... | ask DIR COMMAND..."
cmd="${1:?$usage}"
dir="${2:?$usage}"
shift 2

answers() { rigctl -m 2 -r "127.0.0.1:$1" f >/dev/null 2>&1; }

stop() {
  [ -f "$dir/rigctld.pid" ] || return 0
  local pid tries=100
  pid="$(cat "$dir/rigctld.pid")"
  rm -f "$dir/rigctld.pid"
  kill -TERM "$pid" 2>/dev/null || return 0
  kill -CONT "$pid" 2>/dev/null || true  # a test may have stopped it
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# try_port PORT: true once a daemon of ours answers there, false when it ended
# (the port was taken) or never answered.
try_port() {
  local port="$1" pid tries=100
  local log=/dev/null verbose=()
  if [ "${QX_RIGCTLD_LOG:-}" = 1 ]; then
    log="$dir/rigctld.log"
    verbose=(-vvvvv)
  fi
  rigctld -m 1 -P RIG ${QX_RIGCTLD_VFO_MODE:+--vfo} -T 127.0.0.1 -t "$port" "${verbose[@]}" </dev/null >"$log" 2>&1 &
  pid=$!
  echo "$pid" >"$dir/rigctld.pid"
  until answers "$port"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -eq 0 ]; then
      stop
      return 1
    fi
    sleep 0.1
    tries=$((tries - 1))
  done
  kill -0 "$pid" 2>/dev/null || return 1
  echo "$port" >"$dir/rigctld.port"
}

start() {
  local port="${1:-0}" owner="${2:-}" attempt
  command -v rigctld >/dev/null 2>&1 || { echo "SKIP: rigctld is not installed (package libhamlib-utils)" >&2; exit 77; }
  command -v rigctl >/dev/null 2>&1 || { echo "SKIP: rigctl is not installed (package libhamlib-utils)" >&2; exit 77; }
  mkdir -p "$dir"
  if [ "$port" -ne 0 ]; then
    try_port "$port" || { echo "FAIL: rigctld did not start on port $port" >&2; exit 1; }
  else
    for attempt in $(seq 20); do
      qx_random_port
      port="$QX_PORT"
      try_port "$port" && break
      [ "$attempt" -lt 20 ] || { echo "FAIL: rigctld found no free port" >&2; exit 1; }
    done
  fi
  if [ -n "$owner" ]; then
    local pid
    pid="$(cat "$dir/rigctld.pid")"
    (
      while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
      kill -TERM "$pid" 2>/dev/null || true
      kill -CONT "$pid" 2>/dev/null || true
    ) </dev/null >/dev/null 2>&1 &
  fi
  echo "$port"
}

case "$cmd" in
  start) start "$@" ;;
  stop) stop ;;
  set) rigctl -m 2 -r "127.0.0.1:$(cat "$dir/rigctld.port")" "$@" >/dev/null ;;
  ask) rigctl -m 2 -r "127.0.0.1:$(cat "$dir/rigctld.port")" "$@" ;;
  *) echo "$usage" >&2; exit 1 ;;
esac
