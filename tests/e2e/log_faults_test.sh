#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The log on a file system that throws I/O errors (a FUSE pass-through of our
# own, failing calls on demand). A failed flush that the program undoes says
# the contact was not recorded, and the log holds nothing of it; a failed flush
# whose undo fails too says the log may hold the contact, and pressing Record
# again, as the box asks, leaves it in the log once.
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

qx_pass
