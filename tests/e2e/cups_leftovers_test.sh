#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Jobs held back on the CUPS queue do not outlive the program: a job of ours
# that an earlier run left held (killed before its report was whole) is
# cancelled when a fresh run ends, and another user's held job stays.
#   cups_leftovers_test.sh PROGRAM PRIVATE_CUPSD LISTENER
# PROGRAM prints on the queue quorvex-e2e.
. "$(dirname "$0")/lib.sh" "$1"
cupsd_script="${2:?usage: $0 PROGRAM PRIVATE_CUPSD LISTENER}"
listener="${3:?usage: $0 PROGRAM PRIVATE_CUPSD LISTENER}"
queue=quorvex-e2e

qx_start_scheduler "$cupsd_script" "$listener" "$queue" "$QX_TMP/printed"

# The users whose jobs wait on the queue, one a line, sorted.
waiting() { lpstat -o "$queue" | awk '{ print $2 }' | sort; }
me="$(id -un)"

# What a run killed in the middle of its report leaves: its job, held until
# the document would have been whole, under the station's call sign.
printf 'the first page of a report\r\n' >"$QX_TMP/page"
lp -d "$queue" -H indefinite -t W1AW "$QX_TMP/page" >/dev/null
lp -d "$queue" -U visitor -H indefinite -t K1ABC "$QX_TMP/page" >/dev/null
[ "$(waiting | tr '\n' ' ')" = "$me visitor " ] || qx_fail "the held jobs are not there: $(lpstat -o "$queue")"

qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt e
qx_expect_exit 0
[ "$(waiting | tr '\n' ' ')" = "visitor " ] ||
  qx_fail "after the fresh run the queue holds: $(lpstat -o "$queue")"
[ ! -s "$QX_TMP/printed" ] || qx_fail "a held job was printed: $(cat -A "$QX_TMP/printed")"

qx_pass
