#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The club's band map on three laptops, each a real Syncthing instance on
# loopback sharing the club folder, the program running on a and b:
#   - a and b both on 20m CW: each is told of the other within seconds;
#   - b moves to 40m SSB: the notice goes on both;
#   - with class 1A in station.toml and two stations on the air, both are
#     told the class is exceeded;
#   - laptop c, where nothing runs, holds both marks with their band/modes, and
#     quorvex-fd serve there shows both stations on the air in its band map.
# The second argument is quorvex-fd.
QX_FD="${2:?usage: $0 PATH_TO_QUORVEX PATH_TO_QUORVEX_FD}"
QX_FD="$(cd "$(dirname "$QX_FD")" && pwd)/$(basename "$QX_FD")"
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/syncthing_lib.sh"
serve_pid=""
trap '[ -z "$serve_pid" ] || kill "$serve_pid" 2>/dev/null; st_stop_all; qx_cleanup' EXIT

st_club_cluster a b c

on() { QX_SESSION="$1"; }
mark_on() { echo "$(st_club "$1")/$2/quorvex.laptop"; }

club_run qa "$(st_club a)/a" --club .. --laptop a
club_run qb "$(st_club b)/b" --club .. --laptop b
on qa
qx_wait_for "Tevrin's Quorvex System" 10
qx_record K0A 1A first
on qb
qx_wait_for "Tevrin's Quorvex System" 10
qx_record K0B 1B first

# Both on 20m CW: each is told of the other.
on qa
qx_until 30 qx_shows "20m CW also at b" || qx_fail "a was not told of b: $(qx_screen)"
on qb
qx_until 30 qx_shows "20m CW also at a" || qx_fail "b was not told of a: $(qx_screen)"
st_wait_file c a/quorvex.laptop 30 'band_mode = "20m CW"'
st_wait_file c b/quorvex.laptop 30 'band_mode = "20m CW"'

# b moves to 40m SSB: the notice goes on both.
on qb
qx_type K0B2
qx_keys Enter
qx_type 2B
qx_keys Enter
qx_wait_for 'Press the "Enter" key'
qx_keys Space
for _ in $(seq 7); do qx_keys Up; done
qx_keys Enter
qx_wait_gone 'Press the "Enter" key'
qx_type y
qx_keys Enter
qx_until 10 grep -q '"K0B2 .*40m SSB' "$(st_club b)/b/quorvex.log" ||
  qx_fail "b's contact is not on 40m SSB: $(tail -2 "$(st_club b)/b/quorvex.log"; qx_screen)"
qx_until 30 qx_hides "also at a" || qx_fail "b is still told of a: $(qx_screen)"
on qa
qx_until 30 qx_hides "also at b" || qx_fail "a is still told of b: $(qx_screen)"

# Class 1A with two stations on the air: both are told.
printf 'call = "W1XYZ"\nclass = "1A"\nsection = "CT"\npower_watts = 100\npower_source = "generator"\ntime_zone = "UTC"\n' \
  >"$(st_club c)/station.toml"
for session in qa qb; do
  on "$session"
  qx_until 30 qx_shows "2 stations on the air; 1A allows 1" ||
    qx_fail "$session was not told the class is exceeded: $(qx_screen)"
done

# The scoreboard on c, where the marks arrived by Syncthing: both on the air.
(cd "$(st_club c)" && exec "$QX_FD" serve --listen 127.0.0.1:0 2>"$QX_TMP/serve.err") &
serve_pid=$!
served() { sed -n 's/^quorvex-fd: the scoreboard is at \(http[^ ]*\) .*/\1/p' "$QX_TMP/serve.err" | grep -q .; }
qx_until 30 served || qx_fail "the scoreboard did not start: $(cat "$QX_TMP/serve.err")"
url="$(sed -n 's/^quorvex-fd: the scoreboard is at \(http[^ ]*\) .*/\1/p' "$QX_TMP/serve.err")"
both_on_the_air() {
  curl -sf --max-time 5 "${url}board.json" >"$QX_TMP/board.json" || return 1
  grep -qF '{"station": "a", "band_mode": "20m CW"' "$QX_TMP/board.json" &&
    grep -qF '{"station": "b", "band_mode": "40m SSB"' "$QX_TMP/board.json" &&
    [ "$(grep -o '"current": true' "$QX_TMP/board.json" | wc -l)" = 2 ]
}
qx_until 30 both_on_the_air ||
  qx_fail "c's scoreboard does not show a and b on the air: $(grep -o '"band_map": [^]]*]' "$QX_TMP/board.json")"

for session in qa qb; do
  on "$session"
  qx_alt e
done
qx_pass
