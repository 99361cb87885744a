#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A laptop dies and comes back, on three real Syncthing instances on loopback
# set up by the README's own commands (every laptop adds every other and
# shares the club folder with each):
#   - laptop b logs, is killed (kill -9) and goes off the Wi-Fi (its Syncthing
#     stopped); the spare d takes station b over and logs;
#   - b is started again while still apart: its own leftover mark, and its
#     Syncthing cannot say the club is up to date, so it asks; told yes, it logs;
#   - b's link comes back: the spare's take-over holds, b is told STOP within
#     seconds and refuses Record with a box naming tent-d; d merges b's
#     conflict copy, and every contact of both laptops is in b's log once, on
#     every laptop.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/syncthing_lib.sh"
trap 'st_stop_all; qx_cleanup' EXIT

LAPTOPS=(b c d)

st_bare "${LAPTOPS[@]}"
for laptop in "${LAPTOPS[@]}"; do
  st_readme "$laptop" "this laptop" >"$QX_TMP/$laptop.id" || qx_fail "the README's set-up failed on $laptop"
  grep -qF "${ST_ID[$laptop]}" "$QX_TMP/$laptop.id" || qx_fail "the README's myID line did not name $laptop"
  for other in "${LAPTOPS[@]}"; do
    [ "$other" = "$laptop" ] && continue
    st_readme "$laptop" "each other laptop" OTHER="$other" OTHER_ID="${ST_ID[$other]}" \
      OTHER_ADDRESS="tcp://127.0.0.1:${ST_PORT[$other]}" ||
      qx_fail "the README's device set-up failed on $laptop for $other"
  done
done
for laptop in "${LAPTOPS[@]}"; do
  qx_until 30 st_connected "$laptop" 2 ||
    { cat "$ST_ROOT/$laptop/syncthing.log" >&2; qx_fail "$laptop did not connect to the others"; }
done
up_to_date() {
  local said
  said="$(st_readme "$1" "up to date")" || return 1
  grep -q '"needTotalItems": 0' <<<"$said" && grep -q '"state": "idle"' <<<"$said"
}
for laptop in "${LAPTOPS[@]}"; do
  qx_until 30 up_to_date "$laptop" || qx_fail "the README's up-to-date check never held on $laptop"
done
[ -f "$(st_club b)/.stignore" ] || qx_fail "the README's set-up wrote no .stignore"

# run SESSION LAPTOP ARGS...: the program in station folder b of LAPTOP's club
# folder, in a tmux session; its process id in SESSION.pid, its exit code in
# SESSION.rc, its standard error in SESSION.err. Its Syncthing is LAPTOP's.
run() {
  local session="$1" laptop="$2"
  shift 2
  mkdir -p "$(st_club "$laptop")/b"
  rm -f "$QX_TMP/$session.rc"
  cat >"$QX_TMP/$session.run" <<RUN
cd '$(st_club "$laptop")/b' || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 STHOMEDIR='$ST_ROOT/$laptop/home'
sh -c 'echo \$\$ >"\$0"; exec "\$@"' '$QX_TMP/$session.pid' '$QX_BIN' $* 2>'$QX_TMP/$session.err'
echo \$? >'$QX_TMP/$session.rc.tmp' && mv '$QX_TMP/$session.rc.tmp' '$QX_TMP/$session.rc'
exec sleep 600
RUN
  qx_tmux new-session -d -s "$session" -x 80 -y 25 "sh '$QX_TMP/$session.run'"
}
on() { QX_SESSION="$1"; }
log_on() { echo "$(st_club "$1")/b/quorvex.log"; }
entries() { [ -f "$1" ] && grep -c '^"' "$1" || echo 0; }
has_entries() { [ "$(entries "$1")" -ge "$2" ]; }

# b logs two contacts, then dies and leaves the Wi-Fi.
run qb b --club .. --laptop tent-b
on qb
qx_wait_for "Tevrin's Quorvex System"
qx_record K0B1 1B first
qx_record K0B2 1B
qx_until 15 has_entries "$(log_on d)" 2 || qx_fail "b's contacts did not reach d"
# The spare waits for the folder to be up to date: b's mark is there.
mark_of() { grep -qF "laptop = \"$2\"" "$(st_club "$1")/b/quorvex.laptop" 2>/dev/null; }
qx_until 15 mark_of d tent-b || qx_fail "b's mark did not reach d"
kill -9 "$(cat "$QX_TMP/qb.pid")"
st_stop b

# The spare d takes station b over and logs three.
run qd d --club .. --laptop tent-d --take-over
on qd
qx_wait_for "Tevrin's Quorvex System"
qx_until 10 mark_of d tent-d ||
  qx_fail "d's mark is not in station b's folder: $(cat "$(st_club d)/b/quorvex.laptop"; cat "$QX_TMP/qd.err")"
grep -q '^claim = 2$' "$(st_club d)/b/quorvex.laptop" || qx_fail "d's take-over is not counted in its mark"
qx_record K0D1 2A first
qx_record K0D2 2A
qx_record K0D3 2A
qx_until 15 has_entries "$(log_on c)" 5 || qx_fail "d's contacts did not reach c"

# b restarted while still apart: asked, told yes, it logs two more.
run qb2 b --club .. --laptop tent-b
on qb2
qx_wait_for "may have taken the station" 10
qx_shows "does not answer" || qx_fail "the box does not say why: $(qx_screen)"
qx_keys Enter
qx_wait_gone "may have taken the station"
qx_record K0B3 1B first
qx_record K0B4 1B
[ "$(entries "$(log_on b)")" = 4 ] || qx_fail "b did not log on its own copy: $(cat "$(log_on b)")"

# The link comes back.
back="$(date +%s.%N)"
st_start b
qx_until 30 qx_shows "STOP: tent-d took station b over" || qx_fail "b was not told STOP: $(qx_screen)"
stop="$(date +%s.%N)"
all_once() {
  local log="$1" call
  for call in K0B1 K0B2 K0B3 K0B4 K0D1 K0D2 K0D3; do
    [ "$(grep -c "\"$call " "$log")" = 1 ] || return 1
  done
  [ "$(entries "$log")" = 7 ]
}
for laptop in "${LAPTOPS[@]}"; do
  qx_until 30 all_once "$(log_on "$laptop")" ||
    qx_fail "b's log on $laptop lacks a contact or holds one twice: $(cat "$(log_on "$laptop")")"
done
no_copies() { ! ls "$(st_club "$1")/b/" | grep -q '^quorvex\.sync-conflict-.*\.log$'; }
for laptop in "${LAPTOPS[@]}"; do
  qx_until 30 no_copies "$laptop" || qx_fail "a conflict copy of the log stayed on $laptop"
done
qx_until 30 cmp -s "$(log_on b)" "$(log_on d)" || qx_fail "b's log differs between b and d"
for laptop in "${LAPTOPS[@]}"; do
  qx_until 30 mark_of "$laptop" tent-d ||
    qx_fail "the mark on $laptop is not d's: $(cat "$(st_club "$laptop")/b/quorvex.laptop"; ls -la "$(st_club "$laptop")/b")"
done

# b refuses Record, naming the laptop that holds the station.
on qb2
qx_record K0B5 1B
qx_wait_for "STOP:" 5
qx_shows "held by tent-d" || qx_fail "the STOP box does not name tent-d: $(qx_screen)"
qx_shows "--take-over" || qx_fail "the STOP box does not say how to take the station back"
qx_keys Enter
sleep 2
grep -q '"K0B5 ' "$(log_on b)" "$(log_on d)" && qx_fail "b recorded a contact after STOP"
printf 'STOP reached b %.1f s after its link came back\n' "$(echo "$stop - $back" | bc)"

for session in qb2 qd; do
  on "$session"
  qx_alt e
done
qx_until 5 test -f "$QX_TMP/qd.rc" || qx_fail "d did not end"
qx_pass
