#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The log on a file system that throws I/O errors (a FUSE pass-through of our
# own, failing calls on demand). A failed flush that the program undoes says
# the contact was not recorded, and the log holds nothing of it; a failed flush
# whose undo fails too says the log may hold the contact, and pressing Record
# again, as the box asks, leaves it in the log once. A kill -9 while a
# correction's rewrite waits in its flush or in its rename leaves the log the
# old one or the new one, whole.
#   log_faults_test.sh PROGRAM FAULTY_FUSE
. "$(dirname "$0")/lib.sh" "$1"
fuse="${2:-}"

[ -n "$fuse" ] || { echo "SKIP: built without libfuse3 (scripts/deps.sh test installs it)"; exit 77; }
[ -c /dev/fuse ] || { echo "SKIP: no /dev/fuse on this machine"; exit 77; }

backing="$QX_TMP/backing"
mnt="$QX_TMP/mnt"
faults="$QX_TMP/faults"
mkdir "$backing" "$mnt"
: >"$faults"
"$fuse" "$backing" "$mnt" "$faults" 2>"$QX_TMP/fuse.err" &
fuse_pid=$!

fuse_cleanup() {
  : >"$faults"
  qx_tmux kill-server >/dev/null 2>&1 || true
  if mountpoint -q "$mnt"; then
    fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true
  fi
  kill "$fuse_pid" 2>/dev/null || true
  wait "$fuse_pid" 2>/dev/null || true
  qx_cleanup
}
trap fuse_cleanup EXIT

if ! qx_until 5 mountpoint -q "$mnt"; then
  echo "SKIP: cannot mount a FUSE file system here: $(cat "$QX_TMP/fuse.err")"
  exit 77
fi

# The station's directory on the faulty file system; what the program writes
# there lands in $backing/station.
mkdir "$mnt/station"
QX_DIR="$mnt/station"
log="$backing/station/quorvex.log"

# Typed up to the Record button, which then has the focus.
type_contact() {
  qx_type "$1"
  qx_keys Enter
  qx_type "$2"
  qx_keys Enter Space Home Enter
  qx_type "y"
}
entries_of() { if [ -f "$log" ]; then grep -c "^\"$1 " "$log" || true; else echo 0; fi; }
expect_entries() {
  [ "$(entries_of "$1")" = "$2" ] ||
    qx_fail "the log holds $(entries_of "$1") entries of $1, expected $2: $(cat -A "$log" 2>&1)"
}
wait_entries() { qx_until 5 test "$(entries_of "$1")" = "$2" || expect_entries "$1" "$2"; }

qx_start 25
qx_wait_for "Tevrin's Quorvex System"

# 1. Only the flush fails: the append is undone and the box says so.
type_contact K1ABC 2B
printf 'fsync EIO\n' >"$faults"
qx_keys Enter
qx_wait_for "THE CONTACT WAS NOT RECORDED."
qx_wait_for "Input/output error."
expect_entries K1ABC 0
qx_keys Enter
qx_wait_gone "Log Error:"
: >"$faults"
qx_keys Enter
wait_entries K1ABC 1

# 2. The flush fails and so does the truncate that would undo the append.
type_contact W1AW 3A
printf 'fsync EIO\ntruncate EIO\n' >"$faults"
qx_keys Enter
qx_wait_for "THE CONTACT MAY OR MAY NOT BE IN THE LOG."
qx_wait_for "the log may end with this contact."
qx_wait_for "Fix the problem, then press Record again: it is not recorded twice."
expect_entries W1AW 1
# Record again while the disk still fails: still there once, and still unsure.
qx_keys Enter
qx_wait_gone "Log Error:"
qx_keys Enter
qx_wait_for "THE CONTACT MAY OR MAY NOT BE IN THE LOG."
expect_entries W1AW 1
qx_keys Enter
qx_wait_gone "Log Error:"
# The disk mended: Record takes the contact found at the end, once.
: >"$faults"
qx_keys Enter
call_box_empty() { qx_row 5 | grep -qF '│ │         ││        ││'; }
qx_until 5 call_box_empty || qx_fail "the contact stayed in the boxes"
qx_hides "Log Error:" || qx_fail "Record on the mended disk showed a box"
expect_entries W1AW 1
expect_entries K1ABC 1
[ "$(grep -c '^"' "$log")" = 2 ] || qx_fail "the log holds more than the two contacts: $(cat -A "$log")"

qx_alt e
qx_expect_exit 0

# A fresh start lists the two contacts, each once.
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt s
qx_wait_for "W1AW       3A"
[ "$(qx_screen | grep -c 'W1AW ')" = 1 ] || qx_fail "W1AW is listed more than once"
qx_alt e
qx_expect_exit 0

# 3. W1AW's exchange corrected, the program killed while the rewrite waits in
#    the given call; once the call goes on, the log is the old or the new one.
in_log_entry_mode() { qx_hides "   Find   "; }
kill_during_correction() {
  local call="$1"
  qx_start 25
  qx_wait_for "Tevrin's Quorvex System"
  local pid
  pid="$(qx_pid)"
  cp "$log" "$QX_TMP/old.log"
  qx_alt s
  qx_wait_for "W1AW       3A"
  qx_type "w1aw"
  qx_alt f
  qx_alt c
  qx_until 5 in_log_entry_mode || qx_fail "Alt+C did not bring the log-entry boxes"
  qx_keys Enter End BSpace BSpace
  qx_type "4A"
  qx_keys Enter Enter
  qx_type "y"
  sed 's/^"W1AW       3A  /"W1AW       4A  /' "$QX_TMP/old.log" >"$QX_TMP/new.log"
  printf '%s HOLD\n' "$call" >"$faults"
  qx_keys Enter
  qx_until 10 test -f "$faults.held" || qx_fail "the correction's $call never came"
  # The killed program's wait ends at once; it can only finish dying (its
  # files closed through the file system) once the held call goes on.
  kill -9 "$pid"
  : >"$faults"
  qx_until 10 test ! -f "$faults.held" || qx_fail "the held $call did not go on"
  qx_until 10 qx_gone "$pid" || qx_fail "kill -9 did not end the program in $call"
  if cmp -s "$log" "$QX_TMP/old.log"; then
    echo "old"
  elif cmp -s "$log" "$QX_TMP/new.log"; then
    echo "new"
  else
    qx_fail "killed in $call, the log is neither the old nor the new one: $(cat -A "$log")"
  fi
}
# Killed before the rename, the temporary file is never the log.
[ "$(kill_during_correction fsync)" = old ] || qx_fail "a log killed before its rename changed"
kill_during_correction rename >/dev/null

# The next start reads the log whole: W1AW once, and the next correction
# goes through (the temporary file left behind is no contact).
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_alt s
qx_wait_for "K1ABC      2B"
[ "$(qx_screen | grep -c 'W1AW ')" = 1 ] || qx_fail "W1AW is listed other than once"
qx_alt e
qx_expect_exit 0

qx_pass
