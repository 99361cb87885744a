#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build/fuzz and replays each
# target's corpus in fuzz/corpus/<target> once, input by input: the same
# inputs every time, so it passes or fails the same way. With
# QUORVEX_FUZZ_OPTIONS set (scripts/fuzz-for.sh sets a time there) each target
# fuzzes with those libFuzzer options instead, new inputs going to
# build/fuzz/corpus/<target>, not into the repository. Skips, with exit code 0, where clang or its fuzzer
# runtime is missing.
#   scripts/fuzz.sh [TARGET...]   targets: log_reader key_pipeline fieldday wsjtx_datagram request_head club settings_file rigctld_answer wav_file operators_file check_partial (default all)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/fuzz"
read -r -a fuzzing <<<"${QUORVEX_FUZZ_OPTIONS:-}"

skip() {
  echo "fuzz: skipped: $*"
  exit 0
}
command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1 ||
  skip "clang is not installed (scripts/deps.sh test installs clang and libclang-rt-dev)"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1 ||
  skip "clang's fuzzer runtime is missing (install libclang-rt-dev, or libclang-rt-14-dev)"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEX_FUZZ=ON -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_log_reader fuzz_key_pipeline fuzz_fieldday fuzz_wsjtx_datagram fuzz_request_head fuzz_club fuzz_settings_file fuzz_rigctld_answer fuzz_wav_file fuzz_operators_file fuzz_check_partial

run() {
  local target="$1"
  shift
  local work="$build/corpus/$target" out="$build/$target.out" corpus="$here/fuzz/corpus/$target"
  local mode=(-runs=0 "$corpus")
  if [ ${#fuzzing[@]} -gt 0 ]; then
    mkdir -p "$work"
    mode=("${fuzzing[@]}" "$work" "$corpus")
  fi
  if ! "$build/fuzz/fuzz_$target" -print_final_stats=1 -artifact_prefix="$build/" "$@" \
    "${mode[@]}" >"$out" 2>&1; then
    tail -n 60 "$out" >&2
    echo "fuzz: $target FAILED; the input that failed is in $build (crash-*), the log is $out" >&2
    exit 1
  fi
  local runs
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out")"
  if [ ${#fuzzing[@]} -gt 0 ]; then
    echo "fuzz: $target: ${runs:-?} runs (${fuzzing[*]}), corpus $(find "$work" "$corpus" -type f | wc -l) inputs"
  else
    echo "fuzz: $target: corpus of $(find "$corpus" -type f | wc -l) inputs replayed"
  fi
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(log_reader key_pipeline fieldday wsjtx_datagram request_head club settings_file rigctld_answer wav_file operators_file check_partial)
for target in "${targets[@]}"; do
  case "$target" in
    log_reader) run log_reader -max_len=4096 ;;
    key_pipeline) run key_pipeline -max_len=512 -dict="$here/fuzz/key_pipeline.dict" ;;
    fieldday) run fieldday -max_len=4096 ;;
    wsjtx_datagram) run wsjtx_datagram -max_len=70000 ;;
    request_head) run request_head -max_len=256 ;;
    club) run club -max_len=4096 ;;
    settings_file) run settings_file -max_len=4096 ;;
    rigctld_answer) run rigctld_answer -max_len=512 ;;
    wav_file) run wav_file -max_len=4096 ;;
    operators_file) run operators_file -max_len=4096 ;;
    check_partial) run check_partial -max_len=4096 ;;
    *) echo "fuzz: no target named $target" >&2; exit 2 ;;
  esac
done
