#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd serve, the real binary, without a browser (bash's /dev/tcp
# speaks to it): /score.json is byte for byte what score --json prints; a
# station file with a mistake while it runs keeps the last figures and says
# why on the board, and the mended file brings them back; a Syncthing
# conflict copy beside a log is named on the board with the contact only it
# holds, until it goes; bad --listen
# values, a port in use, a missing log and a missing HTTP module end it with
# status 2 and one message; SIGTERM ends it with status 0; it writes no file.
set -euo pipefail

bin="${1:?usage: $0 PATH_TO_QUORVEX_FD}"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
fixtures="$(cd "$(dirname "$0")/../fieldday/fixtures" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qx-serve.XXXXXX")"
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$scratch/club"
cp "$fixtures"/club-*.log "$fixtures/station.toml" "$scratch/club/"
cd "$scratch/club"
logs=(club-*.log)

# get PATH: the body of the answer.
get() {
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
  timeout 10 cat <&3 | sed '1,/^\r$/d'
  exec 3<&-
}
# until SECONDS PATH TEXT: waits until the answer to PATH holds TEXT.
until_holds() {
  local deadline=$((SECONDS + $1))
  while [ "$SECONDS" -le "$deadline" ]; do
    get "$2" | grep -qF -- "$3" && return 0
    sleep 0.1
  done
  fail "$2 does not show $3 after $1 s: $(get "$2" | head -c 400)"
}

# What "writes no file" is checked by: the folder's names, the logs' sizes and times.
folder() { ls -A; stat -c '%n %s %y' "${logs[@]}"; }
before="$(folder)"
"$bin" serve --listen 127.0.0.1:0 "${logs[@]}" 2>"$scratch/serve.err" &
pid=$!
for _ in $(seq 100); do
  port="$(sed -n 's|^quorvex-fd: the scoreboard is at http://127.0.0.1:\([0-9]*\)/ .*|\1|p' "$scratch/serve.err")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "no address printed: $(cat "$scratch/serve.err")"

"$bin" score --json "${logs[@]}" >"$scratch/score.json"
get /score.json >"$scratch/served.json"
cmp "$scratch/score.json" "$scratch/served.json" || fail "/score.json differs from score --json"
get /board.json | grep -qF '"problems": []' || fail "problems on a good reading"

# A mistake in the station file: the last figures stay, and the board says why.
cp station.toml "$scratch/station.good"
echo 'power_watts = "lots"' >>station.toml
until_holds 5 /board.json 'station.toml'
claimed="$(grep -o '"claimed_score": [0-9]*' "$scratch/score.json")"
get /board.json | grep -qF "$claimed" || fail "the last good figures were not kept"
cp "$scratch/station.good" station.toml
until_holds 5 /board.json '"problems": []'

# A conflict copy beside a log, as Syncthing leaves one when it replaces the
# log: the board names the copy and the contact only it holds, until it goes.
copy=club-b.sync-conflict-20260627-181506-ABCDEFG.log
touch -r club-b.log "$scratch/b.time"
{ head -n 2 club-b.log; head -n 1 club-a.log; } >"$copy"
touch club-b.log
until_holds 5 /board.json "$copy: 1 entry only in this conflict copy of club-b.log not counted: W1AW"
rm "$copy"
touch club-b.log
until_holds 5 /board.json '"problems": []'
touch -r "$scratch/b.time" club-b.log

# The same port again, and addresses that are none.
set +e
"$bin" serve --listen "127.0.0.1:$port" "${logs[@]}" 2>"$scratch/again.err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a port in use: status $status"
grep -q "^quorvex-fd: cannot listen on 127.0.0.1:$port: " "$scratch/again.err" ||
  fail "a port in use: $(cat "$scratch/again.err")"
for listen in 8073 127.0.0.1 127.0.0.1:99999 127.0.0.1:http :8073 '[::1'; do
  set +e
  "$bin" serve --listen "$listen" "${logs[@]}" >"$scratch/out" 2>"$scratch/bad.err"
  status=$?
  set -e
  [ "$status" -eq 2 ] && [ ! -s "$scratch/out" ] || fail "--listen $listen: status $status"
  grep -q "^quorvex-fd: --listen .*: give ADDRESS:PORT" "$scratch/bad.err" ||
    fail "--listen $listen: $(cat "$scratch/bad.err")"
done
set +e
"$bin" serve --listen 127.0.0.1:0 no-such.log 2>"$scratch/missing.err"
status=$?
set -e
[ "$status" -eq 2 ] && grep -q "^quorvex-fd: cannot read no-such.log" "$scratch/missing.err" ||
  fail "a missing log: status $status, $(cat "$scratch/missing.err")"

# A copy of the program with no HTTP module beside it: serve alone fails, at
# once and before the logs are read, naming the file it looked for.
mkdir -p "$scratch/alone/bin"
cp "$bin" "$scratch/alone/bin/quorvex-fd"
set +e
"$scratch/alone/bin/quorvex-fd" serve --listen 127.0.0.1:0 no-such.log >"$scratch/out" 2>"$scratch/alone.err"
status=$?
set -e
alone="$(cd "$scratch" && pwd -P)/alone"
message="$(cat "$scratch/alone.err")"
[ "$status" -eq 2 ] && [ ! -s "$scratch/out" ] && [ "$(wc -l <"$scratch/alone.err")" -eq 1 ] &&
  [[ "$message" == "quorvex-fd: cannot load the scoreboard's HTTP module $alone/lib/"*"/quorvex/quorvex-fd-http.so: cannot open shared object file: No such file or directory" ]] ||
  fail "no module: status $status, $message"
"$scratch/alone/bin/quorvex-fd" score "${logs[@]}" >/dev/null || fail "score needs no module, yet failed"

kill -TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: status $status"
after="$(folder)"
[ "$before" = "$after" ] || fail "the folder changed while serving:
$before
$after"
echo "PASS"
