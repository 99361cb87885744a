#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Operators signed on through the real window: K1ABC from the command line
# makes two contacts, KD2YTH (18 or younger) signed on by Alt+O makes one;
# quorvex-fd then counts 2 and 1, the youth bonus of 20 and both calls in
# Cabrillo's OPERATORS. A GOTA station whose coach was signed on for 10
# contacts earns the coach bonus, for 9 it does not.
# Arguments: the logger, then quorvex-fd.
export TZ=UTC
fd="${2:?usage: $0 QUORVEX QUORVEX_FD}"
. "$(dirname "$0")/lib.sh" "$1"
fd="$(cd "$(dirname "$fd")" && pwd)/$(basename "$fd")"

qx_workdir
station="$QX_DIR"
# The period around now, so that the contacts made now count.
cat >"$station/station.toml" <<TOML
call = "W1XYZ"
class = "2A"
section = "CT"
power_watts = 100
power_source = "generator"
time_zone = "UTC"
period_start = "$(date -u -d '-1 hour' +%Y-%m-%dT%H:00:00Z)"
period_end = "$(date -u -d '+2 hours' +%Y-%m-%dT%H:00:00Z)"
TOML

qx_args --operator k1abc
qx_start 25
qx_wait_for "Tevrin's Quorvex System - operator K1ABC"
qx_record K1AA "1A CT" first
qx_until 5 grep -q K1AA "$station/quorvex.log" || qx_fail "the first contact was not logged"
qx_record K1AB "1A CT"
qx_until 5 grep -q K1AB "$station/quorvex.log" || qx_fail "the second contact was not logged"
# The log's stamps are seconds: the next operator signs on in a later one.
sleep 1.1
qx_alt o
qx_wait_for "OPERATOR'S CALL"
qx_type "kd2yth"
qx_keys Enter
qx_wait_for "LOGGER'S CALL"
qx_keys Enter
qx_wait_for "18 OR YOUNGER"
qx_type "y"
qx_keys Enter
qx_wait_for "operator KD2YTH (youth)"
qx_record K1AC "1A CT"
qx_until 5 grep -q K1AC "$station/quorvex.log" || qx_fail "the third contact was not logged"
qx_alt e
qx_expect_exit 0
grep -q " K1ABC$" "$station/quorvex.ops" || qx_fail "no sign-on of K1ABC: $(cat "$station/quorvex.ops")"
grep -q " KD2YTH youth$" "$station/quorvex.ops" || qx_fail "no sign-on of KD2YTH: $(cat "$station/quorvex.ops")"

summary="$(cd "$station" && "$fd" summary)" || qx_fail "summary failed"
grep -qF "  K1ABC             2: " <<<"$summary" || qx_fail "summary: K1ABC has not 2 contacts: $summary"
grep -qF "  KD2YTH (youth)    1: " <<<"$summary" || qx_fail "summary: KD2YTH has not 1 contact: $summary"
grep -qF "    20  Youth participation" <<<"$summary" || qx_fail "summary: no youth bonus of 20: $summary"
cabrillo="$(cd "$station" && "$fd" cabrillo)" || qx_fail "cabrillo failed"
grep -qF "OPERATORS: K1ABC KD2YTH" <<<"$cabrillo" || qx_fail "Cabrillo's OPERATORS: $cabrillo"
check="$(cd "$station" && "$fd" check)" || qx_fail "check found errors: $check"
grep -qF "no operator signed on" <<<"$check" && qx_fail "check names hours without an operator: $check"

# The GOTA station: 12 contacts, the coach signed on for the first N.
for coached in 9 10; do
  club="$QX_TMP/gota-$coached"
  mkdir -p "$club/gota"
  cat >"$club/station.toml" <<'TOML'
call = "W1XYZ"
class = "3A"
section = "CT"
power_watts = 100
power_source = "generator"
time_zone = "UTC"

[stations.gota]
gota = true
call = "N1GTA"

[bonuses]
gota_coach = true
TOML
  : >"$club/gota/quorvex.log"
  for i in $(seq 0 11); do
    printf '"%-11s%-10s19:%02d:00 06-27-2026  %-18s    N"\r\n' "N2A$i" "1A CT" "$i" "20m CW" >>"$club/gota/quorvex.log"
  done
  printf '19:00:00 06-27-2026 KD2YTH youth coach=W1XYZ\n19:%02d:00 06-27-2026 KD2YTH youth\n' \
    "$coached" >"$club/gota/quorvex.ops"
  summary="$(cd "$club" && "$fd" summary gota/quorvex.log)" || qx_fail "GOTA summary failed"
  want="     0  GOTA coach"
  [ "$coached" = 10 ] && want="   100  GOTA coach"
  grep -qF "$want" <<<"$summary" || qx_fail "coach for $coached contacts: no \"$want\": $summary"
done
qx_pass
