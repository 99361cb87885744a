#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests' WSJT-X encoder against WSJT-X's own reader: QSO Logged datagrams
# built by wsjtx_send go to udp_daemon (Debian package wsjtx) on a free port of
# the loopback, and every field it prints must be the one sent. So the
# datagrams the program's tests read are the ones WSJT-X writes.
#   wsjtx_udp_daemon_test.sh PATH_TO_WSJTX_SEND
set -euo pipefail
send="${1:?usage: $0 PATH_TO_WSJTX_SEND}"
if ! command -v udp_daemon >/dev/null 2>&1; then
  echo "SKIP: udp_daemon is not installed (Debian package wsjtx; scripts/deps.sh test installs it)"
  exit 77
fi
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }
work="$(mktemp -d "${TMPDIR:-/tmp}/qx-wsjtx.XXXXXX")"
daemon=""
cleanup() {
  [ -z "$daemon" ] || kill "$daemon" 2>/dev/null || true
  [ -z "$daemon" ] || wait "$daemon" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port="$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
QT_QPA_PLATFORM=offscreen udp_daemon -p "$port" >"$work/out" 2>&1 &
daemon=$!
# Up when its socket is bound.
for _ in $(seq 100); do
  if ss -Huln "sport = :$port" 2>/dev/null | grep -q .; then break; fi
  sleep 0.05
done

"$send" "$port" heartbeat
"$send" "$port" logged K1ABC "3A EMA" 2026-06-27 18:05:07 14075500
"$send" "$port" logged "VE3XYZ/P" "12A ONS" 2026-06-28 03:59:59 7074600
for _ in $(seq 100); do
  [ "$(grep -c ': Logged ' "$work/out" || true)" -ge 2 ] && break
  sleep 0.05
done

fail() {
  echo "FAIL: $*" >&2
  echo "--- udp_daemon printed:" >&2
  cat "$work/out" >&2
  exit 1
}
expect() {
  grep -qF -- "$1" "$work/out" || fail "udp_daemon did not print: $1"
}
expect 'time_off: QDateTime(2026-06-27 18:05:07.000 UTC Qt::UTC) dx_call: "K1ABC" grid: "FN42" freq: 14075500 mode: "FT8" rpt_sent: "-10" rpt_rcvd: "-12" Tx_pwr: "100"'
expect 'my_call: "W1AW" my_grid: "FN31" exchange_sent: "2A CT" exchange_rcvd: "3A EMA"'
expect 'time_off: QDateTime(2026-06-28 03:59:59.000 UTC Qt::UTC) dx_call: "VE3XYZ/P"'
expect 'freq: 7074600'
expect 'exchange_rcvd: "12A ONS"'
echo "PASS: udp_daemon reads the tests' QSO Logged datagrams field by field"
