#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The club's dupe index at Field Day scale (20 stations of 50,000 contacts):
# the lookup made at every key in the call box (with the notice's text), one
# station's log arriving anew, and the start in a club folder (the 20 logs read
# from disk). Prints a Markdown table; the goal is a lookup under 0.1 ms.
#   bench/club_run.sh [BUILD_DIR]   a build directory with quorvex_bench built;
#                                   without it, Release in build/perf
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -ge 1 ]; then
  bench="$(cd "$1" && pwd)/bench/quorvex_bench"
else
  build="$here/build/perf"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target quorvex_bench >/dev/null
  bench="$build/bench/quorvex_bench"
fi
[ -x "$bench" ] || { echo "no quorvex_bench at $bench (Google Benchmark missing?)" >&2; exit 1; }

"$bench" --benchmark_filter='BM_DupeLookup|BM_CallKeyChecked|BM_ExchangeKeyChecked|BM_PartialCallKey|BM_ReplaceOneStation|BM_ReadClubFolder' \
  --benchmark_format=csv 2>/dev/null | awk -F, '
  BEGIN {
    what["\"BM_DupeLookup\""] = "dupe lookup and notice, one key in the call box"
    what["\"BM_CallKeyChecked\""] = "the same with the call checked as typed"
    what["\"BM_ExchangeKeyChecked\""] = "one key in the exchange box, checked as typed"
    what["\"BM_PartialCallKey\""] = "one key in the call box with the list of partial matches"
    what["\"BM_ReplaceOneStation\""] = "one station of 50,000 read into the index anew"
    what["\"BM_ReadClubFolder\""] = "start: 20 station logs read from the club folder"
    print "| club of 20 stations x 50,000 contacts | time | goal |"
    print "|---|---:|---:|"
  }
  $1 in what {
    goal = ($1 ~ /Lookup|KeyChecked|PartialCallKey/) ? "0.1 ms" : "-"
    unit = $5; gsub(/"/, "", unit)
    printf "| %s | %.3f %s | %s |\n", what[$1], $3, unit, goal
  }'
