#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The club on three laptops, each a real Syncthing instance on loopback
# (private homes and ports, no discovery or relays) sharing the club folder,
# and the program running on two of them in tmux:
#   - a contact recorded on a gives the DUPE notice on b while the call is typed;
#   - b off the Wi-Fi (its Syncthing stopped) while a logs 50 contacts; back, b
#     sees them all;
#   - a Delete on a removes the dupe on b;
#   - a second laptop started in station folder a is refused, naming laptop a;
#   - the log changed under the running program on a loses nothing through Delete;
#   - quorvex-fd on laptop c scores the club folder as replicated there, as on a;
#   - laptop c, its clock two hours ahead (libfaketime), gets the clock notice,
#     a and b, whose clocks are right, none.
# The second argument is quorvex-fd.
QX_FD="${2:?usage: $0 PATH_TO_QUORVEX PATH_TO_QUORVEX_FD}"
QX_FD="$(cd "$(dirname "$QX_FD")" && pwd)/$(basename "$QX_FD")"
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/syncthing_lib.sh"
trap 'st_stop_all; qx_cleanup' EXIT

st_club_cluster a b c

on() { QX_SESSION="$1"; }
log_of() { echo "$(st_club "$1")/$2/quorvex.log"; }
entries() { [ -f "$1" ] && grep -c '^"' "$1" || echo 0; }
has_entries() { [ "$(entries "$1")" -ge "$2" ]; }

record() { qx_record "$@"; }
clear_call() { qx_clear_call "$@"; }

club_run qa "$(st_club a)/a" --club .. --laptop a
club_run qb "$(st_club b)/b" --club .. --laptop b
on qa
qx_wait_for "Tevrin's Quorvex System"
record K0A 1A first
on qb
qx_wait_for "Tevrin's Quorvex System"
record K0B 1B first

# A contact on a: the DUPE notice on b while the call is typed.
on qa
record W1AW 3A
qx_until 10 has_entries "$(log_of b a)" 2 || qx_fail "a's contact did not reach b's disk"
on qb
qx_type "w1a"
qx_hides "DUPE" || qx_fail "a DUPE notice for W1A"
qx_type "w"
qx_wait_for "DUPE W1AW 20m CW: a " 3
clear_call 4
qx_wait_gone "DUPE" 3

# b off the Wi-Fi while a logs 50 contacts; back, b sees them all.
st_stop b
on qa
for i in $(seq -w 0 49); do record "K1N$i" 2A; done
qx_until 10 has_entries "$(log_of a a)" 52 || qx_fail "a did not log its 50 contacts"
[ "$(entries "$(log_of b a)")" -eq 2 ] || qx_fail "b received contacts while it was off"
st_start b
qx_until 30 cmp -s "$(log_of a a)" "$(log_of b a)" || qx_fail "b did not catch up with a's log"
on qb
for call in K1N00 K1N27 K1N49; do
  qx_type "$call"
  qx_wait_for "DUPE $call 20m CW: a " 3
  clear_call 5
  qx_wait_gone "DUPE" 3
done

# A Delete on a removes the dupe on b.
on qa
qx_alt s
qx_type "W1AW"
qx_alt f
qx_alt d
qx_wait_for "DELETE W1AW?"
qx_type "y"
qx_wait_gone "DELETE W1AW?"
qx_alt l
no_w1aw() { ! grep -q 'W1AW' "$(log_of b a)"; }
qx_until 10 no_w1aw || qx_fail "the Delete did not reach b"
on qb
qx_type "W1AW"
sleep 1.5
qx_hides "DUPE" || qx_fail "the dupe stayed on b after the Delete on a"
clear_call 4

# A second laptop in station folder a: refused before the terminal, naming a.
qx_until 10 test -f "$(st_club c)/a/quorvex.laptop" || qx_fail "a's mark did not reach c"
club_run qc2 "$(st_club c)/a" --club .. --laptop c
qx_until 10 test -f "$QX_TMP/qc2.rc" || qx_fail "the second laptop in station a was not refused"
[ "$(cat "$QX_TMP/qc2.rc")" = 1 ] || qx_fail "exit code $(cat "$QX_TMP/qc2.rc") for the second laptop"
grep -qF 'station a is in use by the laptop "a"' "$QX_TMP/qc2.err" ||
  qx_fail "the refusal does not name laptop a: $(cat "$QX_TMP/qc2.err")"
grep -qF -- '--take-over' "$QX_TMP/qc2.err" || qx_fail "the refusal does not say what to do"

# The log changed under the running program on a: a Delete loses nothing.
printf '"%s"\r\n' 'N0EXT      1E        15:00:00 06-27-2026  20m CW                Y' >>"$(log_of a a)"
on qa
qx_alt s
qx_keys End
clear_call 9
qx_type "K1N10"
qx_alt f
qx_alt d
qx_wait_for "DELETE K1N10?"
qx_type "y"
qx_wait_gone "DELETE K1N10?"
qx_wait_for "by another program: it was read again." 3
qx_keys Enter
qx_wait_gone "it was read again" 3
qx_wait_for "N0EXT"
grep -q 'N0EXT' "$(log_of a a)" || qx_fail "the Delete dropped the entry another program appended"
grep -q 'K1N10' "$(log_of a a)" && qx_fail "K1N10 was not deleted"
qx_alt l

# quorvex-fd on laptop c, with no log named, scores the club folder: the same
# figures as on laptop a once c has every station's log.
fd_score() { (cd "$(st_club "$1")" && "$QX_FD" score 2>&1); }
qx_until 30 cmp -s "$(log_of a a)" "$(log_of c a)" || qx_fail "c did not catch up with a's log"
qx_until 30 sh -c '[ ! -f "$1" ] || cmp -s "$1" "$2"' - "$(log_of b b)" "$(log_of c b)" ||
  qx_fail "c did not catch up with b's log"
fd_score a >"$QX_TMP/score.a" || qx_fail "quorvex-fd score failed on a: $(cat "$QX_TMP/score.a")"
fd_score c >"$QX_TMP/score.c" || qx_fail "quorvex-fd score failed on c: $(cat "$QX_TMP/score.c")"
grep -qF "a/quorvex.log" "$QX_TMP/score.c" || qx_fail "quorvex-fd on c did not read station a"
cmp -s "$QX_TMP/score.a" "$QX_TMP/score.c" ||
  qx_fail "quorvex-fd scores the club differently on c: $(diff "$QX_TMP/score.a" "$QX_TMP/score.c")"

# Laptop c two hours ahead: it gets the clock notice, a and b none.
if command -v faketime >/dev/null 2>&1; then
  QX_PREFIX="faketime -f +2h" club_run qc "$(st_club c)/c" --club .. --laptop c
  on qc
  qx_wait_for "Tevrin's Quorvex System"
  qx_wait_for "CLOCK: this laptop 2 h 0 min ahead" 5
  qx_until 10 test -f "$(st_club a)/c/quorvex.laptop" || qx_fail "c's mark did not reach a"
  sleep 1
  for session in qa qb; do
    on "$session"
    qx_hides "CLOCK" || qx_fail "$session shows a clock notice though its clock is right"
  done
else
  echo "note: faketime is not installed; the clock notice was not tried"
fi

for session in qa qb; do
  on "$session"
  qx_alt e
done
qx_until 5 test -f "$QX_TMP/qa.rc" || qx_fail "a did not end"
[ ! -f "$(st_club a)/a/quorvex.laptop" ] || qx_fail "a left its mark behind at a clean end"
qx_pass
