#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The function keys through a real cwdaemon with its null keying device and
# no sound, on a loopback port, which logs every request it gets: F1 on a CW
# band/mode sends the CQ with the station's call from station.toml, F2 the
# class and section, F6 the call typed; Esc aborts, PgUp raises the speed,
# which the next start sends again. A message with an unknown field is
# refused at start with the file and line; cwdaemon gone is named on the
# notice line and the contact is recorded all the same.
. "$(dirname "$0")/lib.sh" "$1"

command -v cwdaemon >/dev/null 2>&1 || { echo "SKIP: cwdaemon is not installed (package cwdaemon)"; exit 77; }

cwpid=""
stop_cwdaemon() {
  [ -n "$cwpid" ] || return 0
  kill -TERM "$cwpid" 2>/dev/null || true
  wait "$cwpid" 2>/dev/null || true
  cwpid=""
}
trap 'stop_cwdaemon; qx_cleanup' EXIT

# A free port: cwdaemon ends at once when its port is taken.
. "$(dirname "$0")/../support/random_port.sh"
for attempt in $(seq 20); do
  qx_random_port
  port="$QX_PORT"
  cwdaemon -d null -x n -n -p "$port" -iii >"$QX_TMP/cwdaemon.log" 2>&1 &
  cwpid=$!
  sleep 0.3
  kill -0 "$cwpid" 2>/dev/null && grep -q "starting generator" "$QX_TMP/cwdaemon.log" && break
  stop_cwdaemon
  [ "$attempt" -lt 20 ] || qx_fail "cwdaemon found no free port: $(cat "$QX_TMP/cwdaemon.log")"
done

requests() { grep -F 'request: "' "$QX_TMP/cwdaemon.log" | sed 's/.*request: "\(.*\)"$/\1/'; }
got() { requests | grep -qxF -- "$1"; }
wait_request() { qx_until 5 got "$1" || qx_fail "cwdaemon did not get \"$1\"; it got: $(requests | tr '\n' '|')"; }

HINT='Press the "Enter" key'
station() {
  printf 'call = "W1AW"\nclass = "3A"\nsection = "CT"\npower_watts = 100\npower_source = "generator"\n' >"$QX_DIR/station.toml"
  printf 'keyer = "cwdaemon:127.0.0.1:%s"\n' "$port" >"$QX_DIR/quorvex.toml"
}

# A message that cannot be sent is refused before anything is done.
qx_workdir
station
printf '[messages]\nF2 = "{CLASS} {SECTON}"\n' >>"$QX_DIR/quorvex.toml"
rc=0
(cd "$QX_DIR" && "$QX_BIN" </dev/null >/dev/null 2>"$QX_TMP/err") || rc=$?
[ "$rc" -eq 2 ] && grep -qF 'quorvex: quorvex.toml:3: error: messages.F2: "{CLASS} {SECTON}": unknown field {SECTON}; the fields are {MYCALL}' "$QX_TMP/err" ||
  qx_fail "a message with an unknown field: exit $rc, $(cat "$QX_TMP/err")"
[ ! -e "$QX_DIR/quorvex.log" ] || qx_fail "the refused start created the log"

qx_workdir
station
qx_start 25
wait_request "<ESC>225"
# The band/mode from the pick list (none selected: two Downs reach 160m CW).
qx_type K1ABC
qx_keys Enter
qx_type "2A EMA"
qx_keys Enter
qx_wait_for "$HINT"
qx_keys Space
qx_keys Down Down Enter
qx_wait_gone "$HINT"
qx_keys F1
wait_request "CQ FD W1AW W1AW FD"
qx_wait_for "CW 25 WPM: CQ FD W1AW W1AW FD"
qx_keys F2
wait_request "3A CT"
qx_keys F6
wait_request "K1ABC 3A CT"
qx_keys Escape
wait_request "<ESC>4"
qx_keys PageUp
wait_request "<ESC>227"
qx_wait_for "CW 27 WPM"
grep -qx "speed = 27" "$QX_DIR/keyer.toml" || qx_fail "the speed was not kept: $(cat "$QX_DIR/keyer.toml" 2>&1)"

# cwdaemon gone: named on the notice line; the contact is recorded at once.
stop_cwdaemon
qx_keys F3
qx_keys F3
qx_wait_for "Cannot reach cwdaemon 127.0.0.1:$port"
qx_type y
qx_keys Enter
qx_until 3 test -s "$QX_DIR/quorvex.log" || qx_fail "the contact was not recorded with cwdaemon gone"
qx_alt e
qx_expect_exit 0

# The next start sends the kept speed.
cwdaemon -d null -x n -n -p "$port" -iii >"$QX_TMP/cwdaemon.log" 2>&1 &
cwpid=$!
sleep 0.3
qx_start 25
wait_request "<ESC>227"
qx_alt e
qx_expect_exit 0
qx_pass
