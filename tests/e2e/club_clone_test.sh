#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two programs under one laptop's name, the real binary in tmux:
#   - a copy of a station folder whose program runs (as a laptop cloned from
#     the same disk image would have it): a second start there under the same
#     name is refused, exit 1, saying the laptops share a name and --laptop;
#   - the first program killed (kill -9): its leftover mark is taken back
#     without --take-over, after a box asks, as this laptop's Syncthing cannot
#     say the club folder is up to date (there is none here); No ends the
#     program with the mark as it was.
. "$(dirname "$0")/lib.sh" "$1"
trap 'qx_cleanup' EXIT

# run SESSION DIR ARGS...: the program in DIR, in a tmux session, with no
# Syncthing to ask; its process id in SESSION.pid, exit code in SESSION.rc.
run() {
  local session="$1" dir="$2"
  shift 2
  rm -f "$QX_TMP/$session.rc"
  mkdir -p "$QX_TMP/no-syncthing"
  cat >"$QX_TMP/$session.run" <<RUN
cd '$dir' || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 STHOMEDIR='$QX_TMP/no-syncthing' HOME='$QX_TMP/no-syncthing'
sh -c 'echo \$\$ >"\$0"; exec "\$@"' '$QX_TMP/$session.pid' '$QX_BIN' $* 2>'$QX_TMP/$session.err'
echo \$? >'$QX_TMP/$session.rc.tmp' && mv '$QX_TMP/$session.rc.tmp' '$QX_TMP/$session.rc'
exec sleep 600
RUN
  qx_tmux new-session -d -s "$session" -x 80 -y 25 "sh '$QX_TMP/$session.run'"
}

first="$QX_TMP/first/club"
mkdir -p "$first/a" "$first/b"
run q1 "$first/a" --club .. --laptop tent
QX_SESSION=q1
qx_wait_for "Tevrin's Quorvex System"
qx_until 5 test -f "$first/a/quorvex.laptop" || qx_fail "the first program wrote no mark"

# The clone's copy of the folder, its program started under the same name.
cp -a "$QX_TMP/first" "$QX_TMP/clone"
run q2 "$QX_TMP/clone/club/a" --club .. --laptop tent
qx_until 10 test -f "$QX_TMP/q2.rc" || qx_fail "the second run under the same name was not refused"
[ "$(cat "$QX_TMP/q2.rc")" = 1 ] || qx_fail "exit code $(cat "$QX_TMP/q2.rc") for the second run"
for said in 'another run of the laptop "tent"' "share this name" "--laptop NAME"; do
  grep -qF -- "$said" "$QX_TMP/q2.err" || qx_fail "the refusal does not say $said: $(cat "$QX_TMP/q2.err")"
done
cmp -s "$first/a/quorvex.laptop" "$QX_TMP/clone/club/a/quorvex.laptop" ||
  qx_fail "the refused run changed the mark"

# The first program killed: its leftover is taken back after the question.
kill -9 "$(cat "$QX_TMP/q1.pid")"
qx_until 5 test -f "$QX_TMP/q1.rc" || qx_fail "the first program did not end"
# No: the program ends, saying so, with the mark as the killed run left it.
left="$(cat "$first/a/quorvex.laptop")"
run q4 "$first/a" --club .. --laptop tent
QX_SESSION=q4
qx_wait_for "may have taken the station" 10
qx_keys Escape
qx_until 5 test -f "$QX_TMP/q4.rc" || qx_fail "No did not end the program"
grep -qF "station a was not taken back; nothing was written" "$QX_TMP/q4.err" ||
  qx_fail "the end does not say so: $(cat "$QX_TMP/q4.err")"
[ "$(cat "$first/a/quorvex.laptop")" = "$left" ] || qx_fail "No changed the mark"
run q3 "$first/a" --club .. --laptop tent
QX_SESSION=q3
qx_wait_for "may have taken the station" 10
qx_shows "no Syncthing configuration" || qx_fail "the box does not say why: $(qx_screen)"
qx_keys Enter
qx_wait_gone "may have taken the station"
qx_until 5 sh -c '! cmp -s "$1" "$2"' - "$first/a/quorvex.laptop" "$QX_TMP/clone/club/a/quorvex.laptop" ||
  qx_fail "the leftover mark was not taken back"
grep -q "^pid = $(cat "$QX_TMP/q3.pid")\$" "$first/a/quorvex.laptop" ||
  qx_fail "the mark does not name the new run: $(cat "$first/a/quorvex.laptop")"
qx_alt e
qx_until 5 test -f "$QX_TMP/q3.rc" || qx_fail "the program did not end"
[ ! -f "$first/a/quorvex.laptop" ] || qx_fail "the mark stayed after a clean end"
qx_pass
