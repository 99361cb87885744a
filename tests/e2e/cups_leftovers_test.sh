#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Jobs held back on the CUPS queue do not outlive the program: a job of ours
# that an earlier run left held (killed with SIGKILL before its report was
# whole) is cancelled when a fresh run ends, and another user's held job stays.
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

# 1. A run killed (SIGKILL) in the middle of its report: the scheduler is
#    stopped as soon as the document is on its way, so the report cannot go
#    on, and the program is killed while it waits. Its job stays held.
qx_workdir
awk 'BEGIN { for (i = 0; i < 100000; i++)
  printf "\"K%06d    2A CT     10:00:00 06-27-2026  20m CW                Y\"\r\n", i }' >"$QX_DIR/quorvex.log"
qx_start_report
qx_type "y"
# The scheduler spools the document under way to this file: stopped then,
# it takes no more, and the job, created held, waits for the rest.
incoming="$QX_SCHEDULER/spool/00000000"
deadline=$((SECONDS + 10))
until [ -e "$incoming" ] || [ "$SECONDS" -ge "$deadline" ]; do :; done
kill -STOP "$(cat "$QX_SCHEDULER/cupsd.pid")"
sleep 0.3
kill -KILL "$(qx_pid)"
kill -CONT "$(cat "$QX_SCHEDULER/cupsd.pid")"
qx_until 5 test -f "$QX_DIR/.rc" || qx_fail "the killed program's shell did not go on"
if [ -s "$QX_TMP/printed" ] || [ -z "$(lpstat -o "$queue")" ]; then
  echo "SKIP: the report was whole before the scheduler could be stopped"
  exit 77
fi
[ "$(waiting | tr '\n' ' ')" = "$me " ] || qx_fail "the killed run left: $(lpstat -o "$queue")"

# Another user's held job, which is none of ours.
printf 'the first page of a report\r\n' >"$QX_TMP/page"
lp -d "$queue" -U visitor -H indefinite -t K1ABC "$QX_TMP/page" >/dev/null
[ "$(waiting | tr '\n' ' ')" = "$me visitor " ] || qx_fail "the held jobs are not there: $(lpstat -o "$queue")"

# 2. A fresh run that prints nothing: when it ends, our held job is gone and
#    the other user's stays.
qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt e
qx_expect_exit 0
[ "$(waiting | tr '\n' ' ')" = "visitor " ] ||
  qx_fail "after the fresh run the queue holds: $(lpstat -o "$queue")"
[ ! -s "$QX_TMP/printed" ] || qx_fail "a held job was printed: $(cat -A "$QX_TMP/printed")"

qx_pass
