#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The band/mode box following a real rigctld with Hamlib's dummy radio, set
# with rigctl: CW, USB and FM give "40m CW", "20m SSB" and "2m VOICE" in the
# box and in the log; a change while the operator is in the box shows when
# the focus leaves it; a choice from the pick list stands while the radio
# stays put; 18.100 MHz leaves the box as it is with a notice; with the daemon
# killed a contact is recorded at once, and the radio is found again when the
# daemon comes back on its port. Hamlib comes with the radio module alone: a
# copy of the program without it is refused a radio, with the reason.
. "$(dirname "$0")/lib.sh" "$1"

RIG="$(cd "$(dirname "$0")/../support" && pwd)/private_rigctld.sh"
rigdir="$QX_TMP/rig"
trap 'bash "$RIG" stop "$rigdir"; qx_cleanup' EXIT
port="$(bash "$RIG" start "$rigdir" 0 $$)" || exit $?
rig() { bash "$RIG" set "$rigdir" "$@"; }

HINT='Press the "Enter" key'

# Settings that do not fit together end the program before it starts.
qx_workdir
rc=0
"$QX_BIN" --rig-model 3073 2>"$QX_TMP/err" || rc=$?
[ "$rc" -eq 2 ] && grep -qF -- "--rig-model needs --rig-port" "$QX_TMP/err" ||
  qx_fail "--rig-model 3073 alone: exit $rc, $(cat "$QX_TMP/err")"

# Hamlib is the radio module's alone: the program starts without it, and a
# copy with no module beside it runs until it is given a radio. Given one (on
# the command line or in quorvex.toml), it names the module and why it cannot
# be loaded, and ends before it creates the log.
hamlib="$(ldd "$QX_BIN" | grep -F libhamlib || true)"
[ -z "$hamlib" ] || qx_fail "the program loads Hamlib at every start: $hamlib"
mkdir -p "$QX_TMP/alone/bin"
cp "$QX_BIN" "$QX_TMP/alone/bin/quorvex"
"$QX_TMP/alone/bin/quorvex" --version >/dev/null || qx_fail "the copy without the radio module does not start"
for radio in "--rig 127.0.0.1:$port" "--rig-model 1 --rig-port /dev/null" "rig_model = 1"; do
  qx_workdir
  args=()
  case "$radio" in
    --*) read -r -a args <<<"$radio" ;;
    *) printf '%s\nrig_port = "/dev/null"\n' "$radio" >"$QX_DIR/quorvex.toml" ;;
  esac
  rc=0
  (cd "$QX_DIR" && "$QX_TMP/alone/bin/quorvex" "${args[@]}" </dev/null >/dev/null 2>"$QX_TMP/err") || rc=$?
  message="$(cat "$QX_TMP/err")"
  [ "$rc" -eq 2 ] || qx_fail "$radio without the radio module: exit $rc, $message"
  [[ "$message" == "quorvex: cannot load the radio module $QX_TMP/alone/lib/"*"/quorvex-rig.so: "*"No such file or directory" ]] ||
    qx_fail "$radio without the radio module: \"$message\""
  [ "$(wc -l <"$QX_TMP/err")" -eq 1 ] || qx_fail "$radio without the radio module: more than one line: $message"
  [ -z "$(ls -A "$QX_DIR" | grep -vx quorvex.toml)" ] ||
    qx_fail "$radio without the radio module: the log's directory was touched: $(ls -A "$QX_DIR")"
done

# The band/mode box, Text4: screen row 5, the fifth box.
text4() { qx_row 5 | awk -F'│' '{print $9}' | sed 's/ *$//'; }
text4_is() { [ "$(text4)" = "$1" ]; }
wait_text4() { qx_until 3 text4_is "$1" || qx_fail "Text4 holds \"$(text4)\", not \"$1\""; }
log_lines() { [ -f "$QX_DIR/quorvex.log" ] && [ "$(wc -l <"$QX_DIR/quorvex.log")" -eq "$1" ]; }
wait_log_lines() { qx_until "${2:-5}" log_lines "$1" || qx_fail "the log does not hold $1 entries"; }
# The band/mode of the last entry (after the opening quote, columns 43-60).
last_band_mode() { tail -n 1 "$QX_DIR/quorvex.log" | cut -c44-61 | sed 's/ *$//'; }
expect_logged() {
  [ "$(last_band_mode)" = "$1" ] || qx_fail "entry $(wc -l <"$QX_DIR/quorvex.log") logged \"$(last_band_mode)\", not \"$1\""
}
# A contact up to the band/mode box, where the pick list opens.
up_to_band_mode() {
  qx_type "$1"
  qx_keys Enter
  qx_type "$2"
  qx_keys Enter
  qx_wait_for "$HINT"
}
# Enter keeps the band/mode shown; Y and Enter record.
record() {
  qx_keys Enter
  qx_wait_gone "$HINT"
  qx_type y
  qx_keys Enter
}

rig F 7030000 M CW 0
qx_args --rig "127.0.0.1:$port"
qx_start 25
qx_wait_for "Radio 7.030 MHz CW"
up_to_band_mode W1AW "3A CT"
wait_text4 "40m CW"
record
wait_log_lines 1
expect_logged "40m CW"

n=1
for setting in "14250000 USB 20m SSB" "146520000 FM 2m VOICE"; do
  read -r hz mode band <<<"$setting"
  rig F "$hz" M "$mode" 0
  wait_text4 "$band"
  up_to_band_mode "K${n}ABC" "2B CT"
  record
  n=$((n + 1))
  wait_log_lines "$n"
  expect_logged "$band"
done

# The radio changes while the operator is in the box: the box waits, and the
# Enter that keeps it records what the radio is on.
up_to_band_mode K9ABC "2B CT"
rig F 21025000 M CW 0
qx_wait_for "Radio 21.025 MHz CW"
text4_is "2m VOICE" || qx_fail "Text4 changed under the operator: \"$(text4)\""
record
wait_log_lines 4
expect_logged "15m CW"
wait_text4 "15m CW"

# A choice from the pick list stands while the radio stays where it is, and
# for the next contact too.
up_to_band_mode N1XYZ 1D
qx_keys Space
for _ in $(seq 18); do qx_keys Down; done  # none selected: 18 Downs reach "20m CW"
qx_keys Enter
qx_wait_gone "$HINT"
wait_text4 "20m CW"
rig F 21025000 M CW 0
sleep 1
text4_is "20m CW" || qx_fail "the choice by hand gave way to a radio that stayed put: \"$(text4)\""
qx_type y
qx_keys Enter
wait_log_lines 5
expect_logged "20m CW"
up_to_band_mode N2XYZ 1D
record
wait_log_lines 6
expect_logged "20m CW"

# A frequency on no band of the list leaves the box and says so.
rig F 18100000 M USB 0
qx_wait_for "Radio 18.100 MHz: no band of the list"
text4_is "20m CW" || qx_fail "18.100 MHz changed Text4 to \"$(text4)\""

# The daemon killed: named in the notice; the next contact goes in at once.
bash "$RIG" stop "$rigdir"
qx_wait_for "rigctld 127.0.0.1:$port"
up_to_band_mode N3XYZ 1D
record
wait_log_lines 7 2
expect_logged "20m CW"

# Back on its port, the daemon is found again (the dummy radio starts on
# 145 MHz FM) and followed.
bash "$RIG" start "$rigdir" "$port" $$ >/dev/null
qx_wait_for "Radio 145.000 MHz FM" 10
wait_text4 "2m VOICE"
rig F 7030000 M CW 0
wait_text4 "40m CW"
qx_wait_for "Radio 7.030 MHz CW"

qx_alt e
qx_expect_exit 0
qx_pass
