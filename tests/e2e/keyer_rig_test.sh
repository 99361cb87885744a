#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The function keys through a real rigctld with Hamlib's dummy radio (its
# own PTT, every request logged): with --keyer rig, F1 on a CW band/mode is
# the radio's send_morse of the CQ with the station's call and PgUp its
# keyer speed; on a phone band/mode F1 plays a WAV file into ALSA's null
# device with the PTT keyed during it and released after; a file that is no
# WAV never keys it; and the program killed with SIGTERM in the middle of a
# voice message releases it on its way out. --keyer rig without a radio is
# refused at start; ALSA is the sound module's alone, and a copy of the
# program without the module names it when a voice message is to play.
. "$(dirname "$0")/lib.sh" "$1"

RIG="$(cd "$(dirname "$0")/../support" && pwd)/private_rigctld.sh"
rigdir="$QX_TMP/rig"
trap 'bash "$RIG" stop "$rigdir"; qx_cleanup' EXIT
port="$(QX_RIGCTLD_LOG=1 bash "$RIG" start "$rigdir" 0 $$)" || exit $?
rig() { bash "$RIG" set "$rigdir" "$@"; }
ptt() { bash "$RIG" ask "$rigdir" t 2>/dev/null; }
ptt_is() { [ "$(ptt)" = "$1" ]; }
wait_ptt() { qx_until "${2:-5}" ptt_is "$1" || qx_fail "the PTT reads \"$(ptt)\", not $1"; }
logged() { grep -qF -- "$1" "$rigdir/rigctld.log"; }
wait_logged() { qx_until 5 logged "$1" || qx_fail "rigctld did not get \"$1\""; }

qx_workdir
rc=0
(cd "$QX_DIR" && "$QX_BIN" --keyer rig </dev/null >/dev/null 2>"$QX_TMP/err") || rc=$?
[ "$rc" -eq 2 ] && grep -qF -- "--keyer rig sends through the radio" "$QX_TMP/err" ||
  qx_fail "--keyer rig without a radio: exit $rc, $(cat "$QX_TMP/err")"

# ALSA comes with the sound module alone: a copy of the program without it
# starts, and names the module when a voice message is to play.
alsa="$(ldd "$QX_BIN" | grep -F libasound || true)"
[ -z "$alsa" ] || qx_fail "the program loads ALSA at every start: $alsa"

# A WAV file of 3 s of silence: 8 kHz, mono, 8 bits.
wav() {
  printf 'RIFF\344\135\000\000WAVEfmt \020\000\000\000\001\000\001\000\100\037\000\000\100\037\000\000\001\000\010\000data\300\135\000\000'
  head -c 24000 /dev/zero | tr '\000' '\200'
}

mkdir -p "$QX_TMP/alone/bin"
cp "$QX_BIN" "$QX_TMP/alone/bin/quorvex"
qx_workdir
printf '[voice]\nF1 = "cq.wav"\n' >"$QX_DIR/quorvex.toml"
wav >"$QX_DIR/cq.wav"
QX_BIN_KEPT="$QX_BIN"
QX_BIN="$QX_TMP/alone/bin/quorvex"
qx_start 25
QX_BIN="$QX_BIN_KEPT"
qx_wait_for "Call"
qx_type K1ABC
qx_keys Enter
qx_type "2A EMA"
qx_keys Enter
qx_wait_for 'Press the "Enter" key'
qx_keys Space
qx_keys Down Enter  # none selected: one Down is 160m VOICE
qx_keys F1
qx_wait_for "cq.wav NOT played: cannot load the sou"
qx_alt e
qx_expect_exit 0

qx_workdir
printf 'call = "W1AW"\nclass = "3A"\nsection = "CT"\npower_watts = 100\npower_source = "generator"\n' >"$QX_DIR/station.toml"
printf 'keyer = "rig"\nsound_device = "null"\n[voice]\nF1 = "cq.wav"\nF2 = "bad.wav"\n' >"$QX_DIR/quorvex.toml"
wav >"$QX_DIR/cq.wav"
echo "not a sound" >"$QX_DIR/bad.wav"

rig F 7030000 M CW 0
qx_args --rig "127.0.0.1:$port"
qx_start 25
qx_wait_for "Radio 7.030 MHz CW"
qx_keys F1
wait_logged "CQ FD W1AW W1AW FD"
qx_wait_for "CW 25 WPM: CQ FD W1AW W1AW FD"
qx_keys PageUp
wait_logged "KEYSPD 27"
# Esc asks the radio to stop; the dummy radio cannot, and the notice says so
# rather than that it stopped.
qx_keys F1
wait_logged "CQ FD W1AW W1AW FD"
qx_keys Escape
wait_logged "stop_morse"
qx_wait_for "Hamlib cannot stop this radio's CW"

rig F 14250000 M USB 0
qx_wait_for "20m SSB"
ptt_is 0 || qx_fail "the PTT is keyed before any voice message: $(ptt)"
qx_keys F1
qx_wait_for "Voice: cq.wav"
wait_ptt 1 3
# Keyed while the message plays, released after it.
sleep 1
ptt_is 1 || qx_fail "the PTT was released in the middle of the message"
wait_ptt 0 8
qx_wait_gone "Voice: cq.wav"

qx_keys F2
qx_wait_for "bad.wav NOT played: not a WAV file"
ptt_is 0 || qx_fail "a file that is no WAV keyed the PTT"

# Esc stops the message and releases the PTT.
qx_keys F1
wait_ptt 1 3
qx_keys Escape
wait_ptt 0 3

# SIGTERM in the middle of a message: the PTT is released on the way out.
qx_keys F1
wait_ptt 1 3
kill -TERM "$(qx_pid)"
qx_wait_exit 5 >/dev/null
wait_ptt 0 3
qx_pass
