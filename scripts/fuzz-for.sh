#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes each libFuzzer target for SECONDS (new inputs stay in build/fuzz);
# the test command only replays the corpus. An input worth keeping goes into
# fuzz/corpus/<target> by hand.
#   scripts/fuzz-for.sh SECONDS [TARGET...]
set -euo pipefail
seconds="${1:?usage: $0 SECONDS [TARGET...]}"
shift
QUORVEX_FUZZ_OPTIONS="-max_total_time=$seconds" exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$@"
