#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program against the machine's floor and the shell tools, in one
# run: builds Release in build/perf, writes logs of 1,000, 10,000 and 100,000
# realistic contacts (and 1,000,000 with --1m or QUORVEX_BENCH_1M=1), each
# also as a log where every contact has the same call, and prints Markdown
# tables of
#   - start-up to the first screen (the program over the log, headless, as a
#     process) against its floor (quorvex_floor sort: the file read and its
#     lines sorted by an 8-byte key, as a process) and against
#     `LC_ALL=C sort -f` of the same file; for the same-call log also against
#     quorvex_floor order (the lines tied on those 8 bytes ordered by what
#     follows, as the list must show them); median wall times;
#   - resident memory after loading (VmRSS) and its peak (VmHWM) against the
#     size of the log;
#   - Delete, its Yes to done (the log rewritten atomically), against its floor
#     (the same bytes written, flushed, renamed, the directory flushed, right
#     after each Delete in the same process; medians of 11);
#   - the CPU time of a Find that matches nothing and of recording one contact
#     (Cmdrec_Click), also into the same-call log;
#   - the whole report printed to a file, against 44 passes of grep -F over
#     the log writing what they find to a file, one pass per band/mode; and
#     the same report through the real program in tmux, from the "y" that
#     confirms to its last byte in the file (bench/report_run.sh), against 44
#     passes of grep -F -c over the log;
#   - the terminal write() calls per drawn frame (bench/frame_writes.sh);
#   - every goal with its figure, floor and ratio.
# When bench/fd_run.sh exists, its table follows; then bench/club_run.sh's.
#   QUORVEX_BENCH_RUNS     runs per timed command (default 21; 7 at 1,000,000)
#   QUORVEX_BENCH_SIZES    contact counts (default "1000 10000 100000")
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/perf"
runs="${QUORVEX_BENCH_RUNS:-21}"
sizes="${QUORVEX_BENCH_SIZES:-1000 10000 100000}"
if [ "${1:-}" = "--1m" ] || [ "${QUORVEX_BENCH_1M:-0}" = 1 ]; then sizes="$sizes 1000000"; fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvex quorvex_startup_bench quorvex_floor quorvex_report_to_file >/dev/null
bench="$build/bench/quorvex_startup_bench"
floor="$build/bench/quorvex_floor"

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
modes="$work/modes"
for band in 160m 80m 40m 30m 20m 15m 10m 6m 2m 1.25m 70cm; do
  for mode in VOICE CW SSB DATA; do echo "$band $mode"; done
done >"$modes"

median() { sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# median_ms RUNS COMMAND...: the median wall time of RUNS runs, in milliseconds.
median_ms() {
  local n="$1" i start end
  shift
  "$@" >/dev/null  # once to warm the page cache
  for ((i = 0; i < n; i++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
  done | median
}

sort_f() { LC_ALL=C sort -f "$1"; }
grep_passes_to_file() {
  local m
  while IFS= read -r m; do grep -F "$m" "$1" >"$work/grep.out"; done <"$modes"
}
grep_counts() {
  local m
  while IFS= read -r m; do grep -F -c "$m" "$1"; done <"$modes"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
value() { sed -n "s/^$1 //p" "$2"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.3f ms", us / 1000 }'; }

startup_table="| contacts | log | start-up | floor | ratio | sort -f | ratio | same call: start-up | floor | ratio | floor, ties ordered | ratio | sort -f | ratio |
|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
memory_table="| contacts | log | VmRSS after loading | ratio | peak (VmHWM) | ratio |
|---:|---:|---:|---:|---:|---:|"
steps_table="| contacts | Delete | floor | ratio | Find, not found (CPU) | record (CPU) | record, same call (CPU) | report to a file | 44x grep -F > file | ratio | report, the program in tmux | 44x grep -F -c | ratio |
|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
declare -A fig

for n in $sizes; do
  r="$runs"
  [ "$n" -ge 1000000 ] && [ -z "${QUORVEX_BENCH_RUNS:-}" ] && r=7
  for kind in mixed same; do
    dir="$work/$kind-$n"
    mkdir -p "$dir"
    if [ "$kind" = same ]; then
      "$bench" generate "$n" "$dir/quorvex.log" "$n" same-call
    else
      "$bench" generate "$n" "$dir/quorvex.log" "$n"
    fi
    fig[$kind.start.$n]="$(median_ms "$r" "$bench" start "$dir")"
    fig[$kind.floor.$n]="$(median_ms "$r" "$floor" sort "$dir/quorvex.log")"
    [ "$kind" = same ] && fig[$kind.order.$n]="$(median_ms "$r" "$floor" order "$dir/quorvex.log")"
    fig[$kind.sortf.$n]="$(median_ms "$r" sort_f "$dir/quorvex.log")"
    # Measured on a copy: recording appends to the log, Delete rewrites it.
    mkdir -p "$dir/measure"
    cp "$dir/quorvex.log" "$dir/measure/quorvex.log"
    m="$work/measure-$kind-$n"
    if [ "$kind" = same ]; then
      "$bench" measure "$dir/measure" - >"$m"
    else
      "$bench" measure "$dir/measure" "$work/printer-$n" >"$m"
      fig[grep.$n]="$(median_ms "$r" grep_passes_to_file "$dir/quorvex.log")"
      fig[grep_c.$n]="$(median_ms "$r" grep_counts "$dir/quorvex.log")"
      fig[program_report.$n]="$("$here/bench/report_run.sh" "$build/bench/quorvex_report_to_file" "$dir" "$build/bench/report-printer.out")"
    fi
    fig[$kind.record.$n]="$(value record_cpu_us "$m")"
    for key in rss_kib hwm_kib find_cpu_us delete_wall_ms delete_floor_ms report_wall_ms; do
      fig[$kind.$key.$n]="$(value "$key" "$m")"
    done
  done
  log_kib=$(($(stat -c %s "$work/mixed-$n/quorvex.log") / 1024))
  fig[log.$n]="$log_kib"
  startup_table+="
| $n | $(mib "$log_kib") | ${fig[mixed.start.$n]} ms | ${fig[mixed.floor.$n]} ms | $(ratio "${fig[mixed.start.$n]}" "${fig[mixed.floor.$n]}") | ${fig[mixed.sortf.$n]} ms | $(ratio "${fig[mixed.start.$n]}" "${fig[mixed.sortf.$n]}") | ${fig[same.start.$n]} ms | ${fig[same.floor.$n]} ms | $(ratio "${fig[same.start.$n]}" "${fig[same.floor.$n]}") | ${fig[same.order.$n]} ms | $(ratio "${fig[same.start.$n]}" "${fig[same.order.$n]}") | ${fig[same.sortf.$n]} ms | $(ratio "${fig[same.start.$n]}" "${fig[same.sortf.$n]}") |"
  memory_table+="
| $n | $(mib "$log_kib") | $(mib "${fig[mixed.rss_kib.$n]}") | $(ratio "${fig[mixed.rss_kib.$n]}" "$log_kib") | $(mib "${fig[mixed.hwm_kib.$n]}") | $(ratio "${fig[mixed.hwm_kib.$n]}" "$log_kib") |"
  steps_table+="
| $n | ${fig[mixed.delete_wall_ms.$n]} ms | ${fig[mixed.delete_floor_ms.$n]} ms | $(ratio "${fig[mixed.delete_wall_ms.$n]}" "${fig[mixed.delete_floor_ms.$n]}") | $(ms "${fig[mixed.find_cpu_us.$n]}") | $(ms "${fig[mixed.record.$n]}") | $(ms "${fig[same.record.$n]}") | ${fig[mixed.report_wall_ms.$n]} ms | ${fig[grep.$n]} ms | $(ratio "${fig[mixed.report_wall_ms.$n]}" "${fig[grep.$n]}") | ${fig[program_report.$n]} ms | ${fig[grep_c.$n]} ms | $(ratio "${fig[program_report.$n]}" "${fig[grep_c.$n]}") |"
done

largest="${sizes##* }"
frame_log="$work/mixed-$largest"
[ -d "$work/mixed-10000" ] && frame_log="$work/mixed-10000"
frame_writes="$("$here/bench/frame_writes.sh" "$build/app/quorvex" "$frame_log")"

# goal LABEL FIGURE FLOOR LIMIT UNIT: one row of the goals table; LIMIT is the
# largest ratio allowed, or with FLOOR "-" the largest figure.
goals_table="| goal | contacts | measured | floor | ratio | limit | |
|---|---:|---:|---:|---:|---:|---|"
goal() {
  local label="$1" n="$2" figure="$3" base="$4" limit="$5" unit="$6" r met
  if [ "$base" = "-" ]; then
    r="-"
    met="$(awk -v f="$figure" -v l="$limit" 'BEGIN { print (f != "-" && f <= l) ? "met" : "missed" }')"
    goals_table+="
| $label | $n | $figure $unit | - | - | $limit $unit | $met |"
  else
    r="$(ratio "$figure" "$base")"
    met="$(awk -v r="$r" -v l="$limit" 'BEGIN { print (r != "-" && r <= l) ? "met" : "missed" }')"
    goals_table+="
| $label | $n | $figure $unit | $base $unit | $r | ${limit}x | $met |"
  fi
}
for n in $sizes; do
  [ "$n" -ge 100000 ] || continue
  goal "start-up vs read + keyed sort" "$n" "${fig[mixed.start.$n]}" "${fig[mixed.floor.$n]}" 1.5 ms
  goal "start-up vs read + keyed sort, same call" "$n" "${fig[same.start.$n]}" "${fig[same.floor.$n]}" 1.5 ms
  goal "start-up vs read + keyed sort with the ties ordered, same call" "$n" "${fig[same.start.$n]}" "${fig[same.order.$n]}" 1.5 ms
  if [ "$n" -ge 1000000 ]; then
    goal "start-up vs sort -f" "$n" "${fig[mixed.start.$n]}" "${fig[mixed.sortf.$n]}" 1 ms
    goal "start-up vs sort -f, same call" "$n" "${fig[same.start.$n]}" "${fig[same.sortf.$n]}" 1 ms
    goal "VmRSS after loading vs the log" "$n" "${fig[mixed.rss_kib.$n]}" "${fig[log.$n]}" 1.5 KiB
    goal "peak while loading vs the log" "$n" "${fig[mixed.hwm_kib.$n]}" "${fig[log.$n]}" 2 KiB
  fi
  goal "Delete vs write + fsync + rename" "$n" "${fig[mixed.delete_wall_ms.$n]}" "${fig[mixed.delete_floor_ms.$n]}" 2 ms
  goal "report through the program vs 44x grep -F -c" "$n" "${fig[program_report.$n]}" "${fig[grep_c.$n]}" 2 ms
  if [ "$n" -eq 100000 ]; then
    goal "Find, not found (CPU)" "$n" "$(awk -v u="${fig[mixed.find_cpu_us.$n]}" 'BEGIN { printf "%.3f", u / 1000 }')" - 0.5 ms
  fi
  if [ "$n" -ge 1000000 ]; then
    goal "record (CPU)" "$n" "$(awk -v u="${fig[mixed.record.$n]}" 'BEGIN { printf "%.3f", u / 1000 }')" - 0.5 ms
    goal "record, same call (CPU)" "$n" "$(awk -v u="${fig[same.record.$n]}" 'BEGIN { printf "%.3f", u / 1000 }')" - 0.5 ms
  fi
done
goal "terminal write() calls per drawn frame" "$(basename "$frame_log" | sed 's/mixed-//')" "$frame_writes" - 1 ""

cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}; $(uname -sr); Release build; median of $runs runs (7 at 1,000,000)."
echo
echo "$startup_table"
echo
echo "$memory_table"
echo
echo "$steps_table"
echo
echo "Terminal write() calls per drawn frame (PgDn in the contact list, real tmux 80x25, strace): $frame_writes"
echo
echo "$goals_table"
if [ -x "$here/bench/fd_run.sh" ]; then
  echo
  "$here/bench/fd_run.sh"
fi
if [ -x "$here/bench/club_run.sh" ]; then
  echo
  "$here/bench/club_run.sh" || echo "(the club's table needs Google Benchmark)"
fi
