#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a club folder whose other station folders hold what
# no log should be: a FIFO, a 2 GB sparse file, garbage, a symbolic link that
# loops. It starts at once, names what it skipped on the notice line, reads
# the good station, answers every key and writes nothing outside its folder.
. "$(dirname "$0")/lib.sh" "$1"

qx_workdir
club="$QX_DIR"
mkdir -p "$club/own" "$club/good" "$club/fifo" "$club/sparse" "$club/garbage" "$club/loop"
printf '"%s"\r\n' 'W1AW       3A        14:05:07 06-27-2026  20m CW                Y' >"$club/good/quorvex.log"
mkfifo "$club/fifo/quorvex.log"
truncate -s 2G "$club/sparse/quorvex.log"
# The same 3,000 bytes of binary junk each run (a NUL among the first ten):
# random bytes with a Ctrl-Z before any NUL or entry would be an empty log.
perl -e 'srand(1); print map { chr(int rand 256) } 1..3000' >"$club/garbage/quorvex.log"
ln -s quorvex.log "$club/loop/quorvex.log"
find "$club" -newer "$club/good/quorvex.log" -type f -not -name '.*' | sort >"$QX_TMP/before"

QX_DIR="$club/own"
qx_args --club .. --laptop own
start=$SECONDS
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
[ $((SECONDS - start)) -le 3 ] || qx_fail "the start took $((SECONDS - start)) s"
qx_wait_for "skipped: " 3
for station in fifo sparse garbage loop; do
  qx_row 11 | grep -q "skipped: .*$station" || qx_fail "station $station is not named as skipped"
done
qx_type "w1aw"
qx_wait_for "W1AW sent 3A (good), worked 20m CW (good)" 2
for _ in 1 2 3 4; do qx_keys BSpace; done
qx_wait_for "skipped" 2
qx_alt e
qx_expect_exit 0
[ ! -e "$club/own/quorvex.laptop" ] || qx_fail "the laptop mark stayed after a clean end"
find "$club" -newer "$club/good/quorvex.log" -type f -not -name '.*' | sort >"$QX_TMP/after"
cmp -s "$QX_TMP/before" "$QX_TMP/after" || qx_fail "files changed in the club folder: $(diff "$QX_TMP/before" "$QX_TMP/after")"
qx_pass
