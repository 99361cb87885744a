#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on logs as other tools leave them: two logs joined with
# DOS "copy a+b" (a Ctrl-Z and 17 entries after it), then Record and Delete:
# every byte after the Ctrl-Z is still on disk, in quorvex.log.after-eof; and a
# log that is a symbolic link, through Record, Delete and a restart: the link
# stays and its target is the log, and a copy started beside a second link to
# it is refused; and, as root, a log owned by another user
# keeps its owner through a Delete.
. "$(dirname "$0")/lib.sh" "$1"

K1ABC='K1ABC      2B        14:06:10 06-27-2026  40m SSB               N'
AA1A='AA1A       1D        14:07:42 06-27-2026  20m CW                Y'

# Waits until file $1 holds the text $2.
wait_holds() { qx_until 5 grep -qF -- "$2" "$1" || qx_fail "$1 does not hold $2"; }

# record_contact CALL FILE: records a contact and waits until FILE holds it.
record_contact() {
  qx_type "$1"
  qx_keys Enter
  qx_type "3A"
  qx_keys Enter
  qx_wait_for 'Press the "Enter" key'
  qx_keys Space Home Enter
  qx_type "y"
  qx_keys Enter
  wait_holds "$2" "$1"
}

delete_contact() {
  qx_alt s
  qx_type "$1"
  qx_alt f
  qx_alt d
  qx_wait_for "DELETE $2?"
  qx_type "y"
  qx_wait_gone "DELETE $2?"
}

# Two logs joined: the second one's 17 entries stay out of the list but on disk.
qx_workdir
{
  printf '"%s"\r\n' "$K1ABC" "$AA1A"
  printf '\032'
  for i in $(seq 17); do printf '"N%sZZ      3A        15:00:00 06-24-2026  15m CW                Y"\r\n' "$i"; done
  printf '\032'
} >"$QX_DIR/quorvex.log"
tail -c +$(($(grep -bo $'\032' "$QX_DIR/quorvex.log" | head -1 | cut -d: -f1) + 2)) "$QX_DIR/quorvex.log" >"$QX_TMP/after"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
record_contact "W9NEW" "$QX_DIR/quorvex.log"
delete_contact "k1abc" "K1ABC"
qx_alt e
qx_expect_exit 0
cmp -s "$QX_TMP/after" "$QX_DIR/quorvex.log.after-eof" ||
  qx_fail "the bytes after the Ctrl-Z are not kept whole: $(od -c "$QX_DIR/quorvex.log.after-eof" 2>&1 | head -5)"
grep -q $'\032' "$QX_DIR/quorvex.log" && qx_fail "the log still holds a Ctrl-Z"
grep -qF "$AA1A" "$QX_DIR/quorvex.log" || qx_fail "the log lost AA1A"
grep -qF "K1ABC" "$QX_DIR/quorvex.log" && qx_fail "K1ABC was not deleted"
grep -qF "W9NEW" "$QX_DIR/quorvex.log" || qx_fail "W9NEW was not recorded"

# A symbolic link to a log in another directory.
qx_workdir
mkdir "$QX_DIR/real"
printf '"%s"\r\n' "$K1ABC" "$AA1A" >"$QX_DIR/real/contest.log"
ln -s real/contest.log "$QX_DIR/quorvex.log"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
record_contact "W9NEW" "$QX_DIR/real/contest.log"
delete_contact "k1abc" "K1ABC"
qx_alt e
qx_expect_exit 0
[ -L "$QX_DIR/quorvex.log" ] || qx_fail "the link was replaced by a file"
wait_holds "$QX_DIR/real/contest.log" "W9NEW"
grep -qF "K1ABC" "$QX_DIR/real/contest.log" && qx_fail "K1ABC was not deleted from the target"
[ "$(find "$QX_DIR/real" -type f | wc -l)" = 1 ] || qx_fail "a temporary stayed: $(ls -a "$QX_DIR/real")"
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt s
qx_wait_for "$AA1A"
qx_wait_for "W9NEW"

# A second link in another directory to the same log: that copy refuses to
# start while this one runs, as a second copy in the same directory does.
mkdir "$QX_TMP/beside"
ln -s "$QX_DIR/real/contest.log" "$QX_TMP/beside/quorvex.log"
rc=0
(cd "$QX_TMP/beside" && "$QX_BIN" </dev/null >out 2>err) || rc=$?
[ "$rc" = 1 ] || qx_fail "a second copy on the linked log: exit code $rc ($(cat "$QX_TMP/beside/err"))"
grep -qF "another copy of Quorvex is already running on the log that quorvex.log links to, in $QX_DIR/real" \
  "$QX_TMP/beside/err" || qx_fail "no message for the second copy: $(cat "$QX_TMP/beside/err")"
qx_alt e
qx_expect_exit 0

# An operator's log, deleted from by root: it stays the operator's.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  qx_workdir
  printf '"%s"\r\n' "$K1ABC" "$AA1A" >"$QX_DIR/quorvex.log"
  chown nobody:"$(id -gn nobody)" "$QX_DIR/quorvex.log"
  chmod 644 "$QX_DIR/quorvex.log"
  qx_start 25
  qx_wait_for "Tevrin's Quorvex System"
  delete_contact "k1abc" "K1ABC"
  qx_alt e
  qx_expect_exit 0
  grep -qF "K1ABC" "$QX_DIR/quorvex.log" && qx_fail "K1ABC was not deleted"
  [ "$(stat -c '%U %a' "$QX_DIR/quorvex.log")" = "nobody 644" ] ||
    qx_fail "the log changed hands: $(stat -c '%U:%G %a' "$QX_DIR/quorvex.log")"
else
  echo "SKIP (part): the log owned by another user needs root and a user nobody"
fi
qx_pass
