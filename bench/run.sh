#!/usr/bin/env bash
# The whole program against the shell tools, in one run: builds Release in
# build/perf, writes logs of 1,000, 10,000 and 100,000 realistic contacts,
# and prints a Markdown table of
#   - start-up to the first screen (the program over the log, headless)
#     against `sort -f` of the same file, both as processes, median of runs;
#   - the CPU time of recording one contact (Cmdrec_Click) into the list and
#     of a Find that matches nothing (medians of 21 in one process);
#   - the whole report printed to a file, against 44 passes of grep -F over
#     the log, one per band/mode (to /dev/null as asked, and writing what
#     they find to a file, as the report does);
#   - resident memory after loading (VmRSS) and its peak (VmHWM) against the
#     size of the log.
#   QUORVEX_BENCH_RUNS   runs per timed command (default 21)
#   QUORVEX_BENCH_SIZES  contact counts (default "1000 10000 100000")
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/perf"
runs="${QUORVEX_BENCH_RUNS:-21}"
sizes="${QUORVEX_BENCH_SIZES:-1000 10000 100000}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvex_startup_bench >/dev/null
bench="$build/bench/quorvex_startup_bench"

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
modes="$work/modes"
for band in 160m 80m 40m 30m 20m 15m 10m 6m 2m 1.25m 70cm; do
  for mode in VOICE CW SSB DATA; do echo "$band $mode"; done
done >"$modes"

# median_ms COMMAND...: the median wall time of $runs runs, in milliseconds.
median_ms() {
  local i start end times=()
  "$@" >/dev/null  # once to warm the page cache
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

sort_f() { LC_ALL=C sort -f "$1"; }
grep_passes() {
  local m
  while IFS= read -r m; do grep -F "$m" "$1" >/dev/null; done <"$modes"
}
grep_passes_to_file() {
  local m
  while IFS= read -r m; do grep -F "$m" "$1" >"$work/grep.out"; done <"$modes"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
value() { sed -n "s/^$1 //p" "$2"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

times_table="| contacts | log | start-up | sort -f | ratio | record (CPU) | Find, not found (CPU) | report to a file | 44x grep -F >/dev/null | ratio | 44x grep -F > file | ratio |
|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
memory_table="| contacts | log | VmRSS after loading | ratio | peak (VmHWM) | ratio |
|---:|---:|---:|---:|---:|---:|"

for n in $sizes; do
  dir="$work/log-$n"
  mkdir -p "$dir"
  "$bench" generate "$n" "$dir/quorvex.log" "$n"
  log_bytes="$(stat -c %s "$dir/quorvex.log")"
  log_kib=$((log_bytes / 1024))

  start_ms="$(median_ms "$bench" start "$dir")"
  sort_ms="$(median_ms sort_f "$dir/quorvex.log")"
  grep_ms="$(median_ms grep_passes "$dir/quorvex.log")"
  grep_file_ms="$(median_ms grep_passes_to_file "$dir/quorvex.log")"

  # Measured on a copy: recording appends to the log.
  mkdir -p "$dir/measure"
  cp "$dir/quorvex.log" "$dir/measure/quorvex.log"
  "$bench" measure "$dir/measure" "$work/printer-$n" >"$work/measure-$n"
  m="$work/measure-$n"
  rss="$(value rss_kib "$m")"
  hwm="$(value hwm_kib "$m")"
  report_ms="$(value report_wall_ms "$m")"

  times_table+="
| $n | $(mib "$log_kib") | ${start_ms} ms | ${sort_ms} ms | $(ratio "$start_ms" "$sort_ms") | $(value record_cpu_us "$m") µs | $(value find_cpu_us "$m") µs | ${report_ms} ms | ${grep_ms} ms | $(ratio "$report_ms" "$grep_ms") | ${grep_file_ms} ms | $(ratio "$report_ms" "$grep_file_ms") |"
  memory_table+="
| $n | $(mib "$log_kib") | $(mib "$rss") | $(ratio "$rss" "$log_kib") | $(mib "$hwm") | $(ratio "$hwm" "$log_kib") |"
done

cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}; $(uname -sr); Release build; median of $runs runs."
echo
echo "$times_table"
echo
echo "$memory_table"
