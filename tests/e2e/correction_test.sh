#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A contact corrected in place through the window, on two laptops of a club,
# each a real Syncthing instance on loopback: on a, K1ABC is found, loaded
# with Alt+C, its exchange and band/mode typed over and recorded. a's log then
# holds the corrected line at the contact's time, once, where the old one
# stood; b's copy follows, and b's DUPE notice with it.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/syncthing_lib.sh"
trap 'st_stop_all; qx_cleanup' EXIT

K1ABC='K1ABC      2B        14:06:10 06-27-2026  40m SSB               N'
W1AW='W1AW       3A        14:05:07 06-27-2026  20m CW                Y'
FIXED='K1ABC      3A        14:06:10 06-27-2026  20m CW                Y'

st_cluster a b
for laptop in a b; do
  printf '(?d).quorvex.*.tmp-*\n(?d).pid\n(?d).run\n(?d).rc*\n(?d).stty-*\n' \
    >"$(st_club "$laptop")/.stignore"
  mkdir -p "$(st_club "$laptop")/$laptop"
done
log_a="$(st_club a)/a/quorvex.log"
copy_a="$(st_club b)/a/quorvex.log"
printf '"%s"\r\n' "$K1ABC" "$W1AW" >"$log_a"

on() { QX_SESSION="$1"; QX_DIR="$(st_club "$2")/$2"; }
qx_args --club .. --laptop a
on qa a
qx_start 25
qx_args --club .. --laptop b
on qb b
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_record K0B 1B first
qx_until 30 cmp -s "$log_a" "$copy_a" || qx_fail "a's log did not reach b"
# b is on 20m CW: a's K1ABC on 40m SSB is no dupe there.
qx_type "k1abc"
qx_wait_for "K1ABC sent 2B (a), worked 40m SSB (a)" 3
qx_hides "DUPE" || qx_fail "a DUPE notice on b before the correction"
qx_clear_call 5

on qa a
qx_wait_for "Tevrin's Quorvex System"
qx_alt s
qx_wait_for "$K1ABC"
qx_type "k1abc"
qx_alt f
qx_alt c
qx_wait_gone "   Find   "
qx_wait_for "14:06:10 06-27-2026"
# The contact being corrected (40m SSB, now in Frequency/Mode) is no dupe of itself.
qx_hides "DUPE K1ABC" || qx_fail "the contact being corrected is a DUPE of itself"
# The exchange typed over; Enter keeps the time; the band/mode picked anew.
qx_keys Enter End BSpace BSpace
qx_type "3A"
qx_keys Enter
qx_wait_for 'Press the "Enter" key'
qx_keys Space Home
for _ in $(seq 17); do qx_keys Down; done
qx_keys Enter
qx_type "Y"
qx_keys Enter
# Back in search mode on the corrected line.
qx_wait_for "   Find   "
qx_wait_for "$FIXED"
printf '"%s"\r\n' "$FIXED" "$W1AW" >"$QX_TMP/expected"
cmp -s "$QX_TMP/expected" "$log_a" || qx_fail "a's log is not the corrected one: $(cat -A "$log_a")"

qx_until 30 cmp -s "$log_a" "$copy_a" || qx_fail "the correction did not reach b"
on qb b
qx_type "k1abc"
qx_wait_for "DUPE K1ABC 20m CW: a" 5
qx_clear_call 5

for laptop in qa qb; do
  QX_SESSION="$laptop"
  qx_alt e
done
qx_pass
