#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd against hostile station files and logs, as a table: each case
# sets up a folder, runs one command and must get exit code 2, one line of
# message naming what is wrong, and nothing on standard output (no crash, no
# forged ADIF record). Then a score of many large bonuses stays exact; files
# it may not read or write get their message; init writes all or nothing on a
# full file system.
. "$(dirname "$0")/fd_lib.sh" "$1" qx-fd-hostile
mounted=""
cleanup() {
  [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# refused WHAT WANT DIR COMMAND...: COMMAND, run in DIR under a memory limit
# of 1 GB, must exit 2 with one line of message holding WANT and write
# nothing on standard output.
refused() {
  local what="$1" want="$2" dir="$3" rc
  shift 3
  set +e
  (cd "$dir" && ulimit -v 1000000 && exec "$@") >"$scratch/out" 2>"$scratch/err"
  rc=$?
  set -e
  [ "$rc" = 2 ] || fail "$what: exit code $rc, expected 2 ($(head -c 300 "$scratch/err"))"
  [ ! -s "$scratch/out" ] || fail "$what: wrote to standard output: $(head -c 300 "$scratch/out")"
  [ "$(wc -l <"$scratch/err")" = 1 ] || fail "$what: not one line of message: $(head -c 300 "$scratch/err")"
  grep -qF "quorvex-fd: " "$scratch/err" && grep -qF -- "$want" "$scratch/err" ||
    fail "$what: message \"$(cat "$scratch/err")\", expected \"$want\""
}

minimal='call = "W1XYZ"
class = "3A"
section = "CT"
power_watts = 100
power_source = "generator"
time_zone = "America/New_York"'

# Each case: a name, a setup run in a fresh folder holding quorvex.log, the
# command line, and the message expected (a part of it).
setup_forged_call() { printf 'call = "W1AW<EOH><CALL:4>FAKE<EOR>"\nclass = "3A"\nsection = "CT"\npower_watts = 100\npower_source = "generator"\n' >station.toml; }
setup_forged_operator() { printf '%s\noperators = ["K1ABC<EOR>"]\n' "$minimal" >station.toml; }
setup_forged_gota() { printf '%s\n[stations.gota]\ngota = true\ncall = "N1<CALL:1>X"\n' "$minimal" >station.toml; }
setup_link_loop() { ln -s loop-b station.toml; ln -s station.toml loop-b; }
setup_dotted_key() { { printf '%s\na' "$minimal"; printf '.a%.0s' $(seq 50000); printf ' = 1\n'; } >station.toml; }
setup_nested_arrays() { { printf '%s\nsoapbox = ' "$minimal"; head -c 50000 /dev/zero | tr '\0' '['; printf '\n'; } >station.toml; }
setup_huge_file() { { printf '%s\nsoapbox = "' "$minimal"; head -c 2000000 /dev/zero | tr '\0' 'x'; printf '"\n'; } >station.toml; }
setup_huge_bonus() { printf '%s\n[[bonus]]\nname = "x"\npoints = 100000\n' "$minimal" >station.toml; }
setup_power_over_class() { printf '%s\n' "$minimal" | sed 's/^power_watts = .*/power_watts = 1500/' >station.toml; }
setup_home_over_class() { printf '%s\n' "$minimal" | sed 's/^power_watts = .*/power_watts = 150/; s/^class = .*/class = "2D"/' >station.toml; }
setup_mains_for_e() { printf '%s\n' "$minimal" | sed 's/^class = .*/class = "1E"/; s/^power_source = .*/power_source = "commercial"/' >station.toml; }
setup_bonus_not_open() { printf '%s\n[bonuses]\nsafety_officer = true\n' "$minimal" | sed 's/^class = .*/class = "2B"/' >station.toml; }
setup_sparse_log() { truncate -s 2G quorvex.log; }
setup_comma_log() { head -c 60000000 /dev/zero | tr '\0' ',' >quorvex.log; }

cases=(
  "forged ADIF in the call|setup_forged_call|adif|station.toml:1: call must be one call sign"
  "forged ADIF in an operator|setup_forged_operator|adif|operators must be call signs"
  "forged ADIF in the GOTA call|setup_forged_gota|adif|must be one call sign"
  "a station.toml that is a link loop|setup_link_loop|score|cannot read station.toml: Too many levels of symbolic links"
  "a dotted key 50,000 deep|setup_dotted_key|score|nested too deeply"
  "arrays 50,000 deep|setup_nested_arrays|check|nested too deeply"
  "a 2 MB station file|setup_huge_file|score|larger than a station file can be"
  "a bonus of 100,000 points|setup_huge_bonus|score|points must be a whole number from 0 to 2000"
  "1500 W for class 3A|setup_power_over_class|score|power_watts 1500 W is above the 500 W PEP"
  "150 W for class 2D|setup_home_over_class|cabrillo|power_watts 150 W is above the 100 W PEP"
  "commercial mains for class 1E|setup_mains_for_e|score|power_source \"commercial\" is not allowed for class 1E"
  "a bonus the class may not claim|setup_bonus_not_open|score|bonus safety_officer is not open to class 2B"
  "a 2 GB log under a 1 GB memory limit|setup_sparse_log|check|too large for the memory available"
  "60 MB of commas under a 1 GB memory limit|setup_comma_log|score|too large for the memory available"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r what setup command want <<<"$row"
  n=$((n + 1))
  dir="$scratch/case-$n"
  mkdir "$dir"
  cp "$fixtures/club-a.log" "$dir/quorvex.log"
  (cd "$dir" && "$setup")
  refused "$what" "$want" "$dir" "$bin" "$command"
  rm -rf "$dir"
done

# 21,475 bonuses of 2,000 points: the score is their sum, not a wrapped one.
many="$scratch/many"
mkdir "$many"
cp "$fixtures/club-a.log" "$many/quorvex.log"
{
  printf '%s\n' "$minimal"
  for ((i = 0; i < 21475; i++)); do printf '[[bonus]]\nname = "b%d"\npoints = 2000\n' "$i"; done
} >"$many/station.toml"
(cd "$many" && "$bin" score --json 2>/dev/null) >"$scratch/out"
grep -qF '"bonus_points": 42950000, "claimed_score": 42950010}' "$scratch/out" ||
  fail "21,475 bonuses of 2,000: $(cat "$scratch/out")"

# Files it may not read or write, as a user without root's rights: a log it
# may not read; init into a directory it may not write, or not even read.
locked="$scratch/locked"
mkdir "$locked"
as_nobody=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null 2>&1 && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "note: running as root without setpriv: the permission cases are not tried"
    locked=""
  fi
fi
if [ -n "$locked" ]; then
  cp "$fixtures/club-a.log" "$locked/locked.log"
  chmod 000 "$locked/locked.log"
  chmod 555 "$locked"
  refused "a log without read permission" "quorvex-fd: cannot read locked.log: Permission denied" \
    "$locked" "${as_nobody[@]}" "$bin" check locked.log
  refused "init into a read-only directory" "quorvex-fd: cannot write station.toml: Permission denied" \
    "$locked" "${as_nobody[@]}" "$bin" init
  mkdir "$scratch/unreadable"
  chmod 000 "$scratch/unreadable"
  refused "init into an unreadable directory" \
    "quorvex-fd: cannot write unreadable/station.toml: Permission denied" \
    "$scratch" "${as_nobody[@]}" "$bin" init --station unreadable/station.toml
fi

# init on a full file system (a small tmpfs, filled): nothing is left behind,
# and a later init once there is room works.
full="$scratch/full"
mkdir "$full"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  mounted="$full"
  head -c 1000000 /dev/zero >"$full/filler" 2>/dev/null || true
  refused "init on a full file system" "quorvex-fd: cannot write station.toml: No space left on device" \
    "$full" "$bin" init
  [ -z "$(ls -A "$full" | grep -v '^filler$')" ] || fail "init on a full file system left $(ls -A "$full")"
  rm "$full/filler"
  (cd "$full" && "$bin" init 2>/dev/null) || fail "init once there is room"
  grep -q '^# call = ' "$full/station.toml" || fail "init once there is room wrote no station file"
else
  echo "note: no tmpfs can be mounted here (needs root): init on a full file system is not tried"
fi

echo "PASS: $(basename "$0") ($n hostile cases)"
