#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Jobs held back on the CUPS queue do not outlive the program: the jobs of
# ours that earlier runs left held (ended by SIGTERM while the scheduler did
# not answer, or killed with SIGKILL, before their report was whole) are
# cancelled when a fresh run ends, and another user's held job stays. The run
# that gets SIGTERM ends at once although the scheduler does not answer.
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

# report_into_frozen_scheduler: a report of 100,000 contacts, the scheduler
# stopped as soon as the document is on its way: the report cannot go on,
# and its job, created held, waits for the rest.
report_into_frozen_scheduler() {
  qx_workdir
  awk 'BEGIN { for (i = 0; i < 100000; i++)
    printf "\"K%06d    2A CT     10:00:00 06-27-2026  20m CW                Y\"\r\n", i }' >"$QX_DIR/quorvex.log"
  qx_start_report
  qx_type "y"
  # The scheduler spools a request under way to a file named by a number.
  local deadline=$((SECONDS + 10))
  until compgen -G "$QX_SCHEDULER/spool/[0-9]*" >/dev/null || [ "$SECONDS" -ge "$deadline" ]; do :; done
  kill -STOP "$(cat "$QX_SCHEDULER/cupsd.pid")"
  sleep 0.3
}
resume_scheduler() {
  kill -CONT "$(cat "$QX_SCHEDULER/cupsd.pid")"
  if [ -s "$QX_TMP/printed" ] || [ -z "$(lpstat -o "$queue")" ]; then
    echo "SKIP: the report was whole before the scheduler could be stopped"
    exit 77
  fi
}

# 1. SIGTERM while the scheduler does not answer: the program ends within a
#    third of a second and exits as after Exit; it could not cancel its job.
#    The bound is a second: libcups's own wait for a first answer, which the
#    way out must not take, is one.
report_into_frozen_scheduler
pid="$(qx_pid)"
started="$(date +%s%N)"
kill -TERM "$pid"
qx_until 1 qx_gone "$pid" || { resume_scheduler; qx_fail "SIGTERM did not end the program within a second"; }
echo "SIGTERM with the scheduler stopped: ended after $((($(date +%s%N) - started) / 1000000)) ms"
resume_scheduler
qx_expect_exit 0
[ "$(waiting | tr '\n' ' ')" = "$me " ] || qx_fail "the ended run left: $(lpstat -o "$queue")"

# 2. A run killed (SIGKILL) in the middle of its report: its job stays held.
report_into_frozen_scheduler
kill -KILL "$(qx_pid)"
resume_scheduler
qx_until 5 test -f "$QX_DIR/.rc" || qx_fail "the killed program's shell did not go on"
[ "$(waiting | tr '\n' ' ')" = "$me $me " ] || qx_fail "the killed run left: $(lpstat -o "$queue")"

# Another user's held job, which is none of ours.
printf 'the first page of a report\r\n' >"$QX_TMP/page"
lp -d "$queue" -U visitor -H indefinite -t K1ABC "$QX_TMP/page" >/dev/null
[ "$(waiting | tr '\n' ' ')" = "$me $me visitor " ] || qx_fail "the held jobs are not there: $(lpstat -o "$queue")"

# 3. A fresh run that prints nothing: when it ends, our held jobs are gone
#    and the other user's stays.
qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt e
qx_expect_exit 0
[ "$(waiting | tr '\n' ' ')" = "visitor " ] ||
  qx_fail "after the fresh run the queue holds: $(lpstat -o "$queue")"
[ ! -s "$QX_TMP/printed" ] || qx_fail "a held job was printed: $(cat -A "$QX_TMP/printed")"

qx_pass
