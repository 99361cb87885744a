#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd against sort(1): writes 100,000 contacts over three station logs
# (a club's laptops on US Eastern summer time, with dupes across them),
# times each command over all three and `LC_ALL=C sort` of the same files,
# median of runs, and prints a Markdown table. The goals: check and score
# within 1.0x of sort, cabrillo, adif and dupes within 1.5x; check's peak
# memory under twice the logs' size.
#   bench/fd_run.sh [BUILD_DIR]   a build directory with quorvex-fd already
#                                 built; without it, Release in build/perf
#   QUORVEX_BENCH_RUNS            runs per timed command (default 11)
#   QUORVEX_FD_CONTACTS           contacts over the logs (default 100000)
#   QUORVEX_FD_LOGS               station logs they are spread over (default 3)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${QUORVEX_BENCH_RUNS:-11}"
contacts="${QUORVEX_FD_CONTACTS:-100000}"
stations="${QUORVEX_FD_LOGS:-3}"

if [ $# -ge 1 ]; then
  fd="$(cd "$1" && pwd)/fieldday/quorvex-fd"
else
  build="$here/build/perf"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target quorvex-fd >/dev/null
  fd="$build/fieldday/quorvex-fd"
fi
[ -x "$fd" ] || { echo "no quorvex-fd at $fd" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-fd-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >station.toml <<'TOML'
call = "W1AW"
class = "3A"
section = "CT"
operators = ["W1AW", "K1ABC"]
power_watts = 100
power_source = "generator"
time_zone = "America/New_York"
[[bonus]]
name = "100% emergency power"
points = 300
TOML

# Contacts spread over the 27 hours from 14:00 EDT Saturday; a call comes
# back on other bands and modes and, now and then, as a dupe.
awk -v total="$contacts" -v stations="$stations" 'BEGIN {
  split("160m 80m 40m 20m 15m 10m 6m 2m 1.25m 70cm 30m", band, " ")
  split("VOICE CW SSB DATA", mode, " ")
  split("CT EMA WMA NH ENY NNJ EPA OH IL CO STX SV ONS QC DX", section, " ")
  for (i = 0; i < total; i++) {
    file = "station-" (i % stations + 1) ".log"
    seconds = int(i * 97200 / total)
    day = 27 + int((14 * 3600 + seconds) / 86400)
    clock = (14 * 3600 + seconds) % 86400
    call = sprintf("%c%d%c%c%c", 75 + i % 3, i % 10, 65 + int(i / 10) % 26, 65 + int(i / 260) % 26, 65 + int(i / 6760) % 26)
    exchange = sprintf("%d%c %s", 1 + i % 5, 65 + i % 6, section[1 + i % 15])
    bm = band[1 + int(i / 7) % (i % 50 == 0 ? 11 : 10)] " " mode[1 + int(i / 3) % 4]
    stamp = sprintf("%02d:%02d:%02d 06-%02d-2026", int(clock / 3600), int(clock / 60) % 60, clock % 60, day)
    printf "\"%-11s%-10s%s  %-18s    %s\"\r\n", call, exchange, stamp, bm, (i % 4 ? "N" : "Y") > file
  }
}'
logs=()
for ((s = 1; s <= stations; s++)); do logs+=("station-$s.log"); done
size="$(cat "${logs[@]}" | wc -c)"

median_ms() {
  local i start end times=()
  "$@" >/dev/null 2>&1 || true  # once to warm the page cache
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

sort_ms="$(LC_ALL=C median_ms sort "${logs[@]}")"
checked="$("$fd" check "${logs[@]}" | tail -n 1)"
echo "quorvex-fd over $contacts contacts in $stations logs ($(awk -v b="$size" 'BEGIN { printf "%.1f MiB", b / 1048576 }')), median of $runs runs, on $(nproc) cores:"
echo "check says: $checked"
echo
echo "| command | quorvex-fd | LC_ALL=C sort of the same files | ratio | goal |"
echo "|---|---:|---:|---:|---:|"
for command in check score "score --json" summary rates cabrillo adif dupes; do
  case "$command" in check | score*) goal=1.0 ;; *) goal=1.5 ;; esac
  # shellcheck disable=SC2086
  ms="$(median_ms "$fd" $command "${logs[@]}")"
  ratio="$(awk -v a="$ms" -v b="$sort_ms" 'BEGIN { printf "%.2f", a / b }')"
  echo "| $command | $ms ms | $sort_ms ms | $ratio | $goal |"
done

# The peak resident memory of check against the size of the logs (the goal:
# under twice), by GNU time where it is installed (Debian package time).
if [ -x /usr/bin/time ]; then
  peak_kib="$(/usr/bin/time -f %M "$fd" check "${logs[@]}" 2>&1 >/dev/null | tail -n 1)"
  sort_kib="$(LC_ALL=C /usr/bin/time -f %M sort "${logs[@]}" 2>&1 >/dev/null | tail -n 1)"
  echo
  echo "| peak memory | check | LC_ALL=C sort | the logs | check / the logs | goal |"
  echo "|---|---:|---:|---:|---:|---:|"
  awk -v c="$peak_kib" -v s="$sort_kib" -v b="$size" 'BEGIN {
    printf "| VmHWM | %.1f MiB | %.1f MiB | %.1f MiB | %.2f | 2.0 |\n", c / 1024, s / 1024, b / 1048576, c * 1024 / b
  }'
fi
