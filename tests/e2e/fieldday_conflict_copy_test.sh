#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd and Syncthing's conflict copies, the real binary in a club
# folder: check names the copy and each entry found only there (exit 1),
# score says on standard error that they are not counted, merge takes them
# into the log (every entry once, the copy renamed aside) and check is clean
# again; a copy that is no log is refused and left as it is, and so is
# a merge while the station's logger holds its folder; a new club
# folder whose stations have no log yet checks without an error.
. "$(dirname "$0")/fd_lib.sh" "$1" qx-fd-copy

club="$scratch/club"
copy=quorvex.sync-conflict-20260627-181506-ABCDEFG.log
mkdir -p "$club/a" "$club/b"
cp "$fixtures/station.toml" "$club/station.toml"
cp "$fixtures/club-a.log" "$club/a/quorvex.log"
# b's log and the version of b's log the other laptop wrote while apart:
# the first two entries in both, then two of each side's own.
sed -n 1,4p "$fixtures/club-b.log" >"$club/b/quorvex.log"
{ sed -n 1,2p "$fixtures/club-b.log"; sed -n 5p "$fixtures/club-b.log"; sed -n 1p "$fixtures/club-a.log"; } >"$club/b/$copy"
[ "$(grep -c . "$club/b/$copy")" = 4 ] || fail "the fixture has too few entries"

run "$club" check
[ "$rc" = 1 ] || fail "check with a conflict copy exited $rc: $out $err"
for n in 3 4; do
  grep -qF "b/$copy:$n: error: only in this conflict copy of b/quorvex.log" <<<"$out" ||
    fail "check does not name entry $n of the copy: $out"
done
grep -qF "merge it: quorvex-fd merge b/quorvex.log b/$copy" <<<"$out" || fail "check says not how to merge: $out"
run "$club" score
[ "$rc" = 0 ] || fail "score exited $rc: $err"
grep -qF "b/$copy: 2 entries only in this conflict copy of b/quorvex.log not counted" <<<"$err" ||
  fail "score does not name the copy: $err"

# A copy that is no log: refused, both files as they were.
printf 'not a log at all\r\n' >"$club/b/quorvex.sync-conflict-20260627-190000-XYZ.log"
before="$(sha256sum "$club/b/quorvex.log")"
run "$club" merge b/quorvex.log b/quorvex.sync-conflict-20260627-190000-XYZ.log
[ "$rc" = 2 ] || fail "merge of a copy that is no log exited $rc"
grep -qF "not a log" <<<"$err" || fail "merge does not say why: $err"
[ "$(sha256sum "$club/b/quorvex.log")" = "$before" ] || fail "a refused merge changed the log"
[ -f "$club/b/quorvex.sync-conflict-20260627-190000-XYZ.log" ] || fail "a refused copy went"
rm "$club/b/quorvex.sync-conflict-20260627-190000-XYZ.log"

# The station's logger holds its folder's lock: merge leaves the copy to it.
if command -v flock >/dev/null 2>&1; then
  # The lock's holder is the sleep itself, so that killing it lets go.
  (
    exec 9<"$club/b"
    flock 9
    exec sleep 30
  ) &
  holder=$!
  for _ in $(seq 50); do flock -n "$club/b" true 2>/dev/null || break; sleep 0.1; done
  run "$club" merge b/quorvex.log "b/$copy"
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  [ "$rc" = 2 ] || fail "merge beside a running logger exited $rc"
  grep -qF "it merges the copy by itself" <<<"$err" || fail "merge beside a running logger: $err"
  [ -f "$club/b/$copy" ] || fail "merge beside a running logger moved the copy"
else
  echo "note: flock is not installed; merge beside a running logger was not tried"
fi

run "$club" merge b/quorvex.log "b/$copy"
[ "$rc" = 0 ] || fail "merge exited $rc: $err"
grep -qF "2 entries of b/$copy came into b/quorvex.log" <<<"$err" || fail "merge says: $err"
[ ! -e "$club/b/$copy" ] && [ -f "$club/b/$copy.merged" ] || fail "the copy was not renamed aside"
[ "$(grep -c . "$club/b/quorvex.log")" = 6 ] || fail "the merged log: $(cat "$club/b/quorvex.log")"
[ "$(sort "$club/b/quorvex.log" | uniq -d)" = "" ] || fail "an entry is in the merged log twice"
run "$club" check
[ "$rc" = 0 ] || fail "check after the merge exited $rc: $out"

# A new club folder: station folders, no log in any of them yet.
fresh="$scratch/fresh"
mkdir -p "$fresh/a" "$fresh/b"
cp "$fixtures/station.toml" "$fresh/station.toml"
run "$fresh" check
[ "$rc" = 0 ] || fail "check in a new club folder exited $rc: $err"
grep -qF "0 logs, 0 entries, 0 contacts: 0 errors" <<<"$out" || fail "check in a new club folder: $out"

echo "PASS: conflict copies are named by check and score and merged by merge; a new club folder checks clean"
