#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The GOTA station in the club: station.toml names the station folder gota as
# the GOTA station, and two laptops run the real program, one in a main
# station's folder (a), one in gota's. Another main station's log (b) and the
# GOTA station's own contact are on the disk. A call only the other kind of
# station worked is no DUPE on either laptop (the quieter "worked" line names
# it); a call another main station worked is a DUPE at the main station.
. "$(dirname "$0")/lib.sh" "$1"

qx_workdir
club="$QX_DIR"
mkdir -p "$club/a" "$club/b" "$club/gota"
cat >"$club/station.toml" <<'TOML'
call = "W1XYZ"
class = "3A"
section = "CT"
power_watts = 100
power_source = "generator"

[stations.gota]
gota = true
call = "N1GTA"
TOML
printf '"%s"\r\n' 'K1ABC      2A EMA    14:05:07 06-27-2026  20m CW                Y' >"$club/b/quorvex.log"
printf '"%s"\r\n' 'W9GTA      1D WI     14:10:00 06-27-2026  20m CW                N' >"$club/gota/quorvex.log"

clear_call() { qx_clear_call "$@"; }

QX_SESSION=qxa QX_DIR="$club/a"
qx_args --club .. --laptop a
qx_start 25
QX_SESSION=qxg QX_DIR="$club/gota"
qx_args --club .. --laptop gota
qx_start 25
for session in qxa qxg; do
  QX_SESSION=$session
  qx_wait_for "Tevrin's Quorvex System"
done
QX_SESSION=qxa QX_DIR="$club/a"
qx_record K0A "1A CT" first
qx_until 5 grep -q K0A "$club/a/quorvex.log" || qx_fail "a did not log its first contact"
QX_SESSION=qxg QX_DIR="$club/gota"
qx_record K0G "1A CT" first
qx_until 5 grep -q K0G "$club/gota/quorvex.log" || qx_fail "gota did not log its first contact"

# At the main station a: K1ABC, worked by the main station b, is a DUPE;
# W9GTA, worked only by the GOTA station, is none.
QX_SESSION=qxa QX_DIR="$club/a"
qx_type "k1abc"
qx_wait_for "DUPE K1ABC 20m CW: b " 3
clear_call 5
qx_wait_gone "DUPE" 3
qx_type "w9gta"
qx_wait_for "W9GTA sent 1D WI (gota), worked 20m CW (gota)" 3
qx_hides "DUPE" || qx_fail "a DUPE notice at a for the GOTA station's W9GTA"
clear_call 5
# K0G, the GOTA station's first contact made just now, is no DUPE at a either.
qx_type "k0g"
qx_wait_for "K0G sent 1A CT (gota), worked 20m CW (gota)" 5
qx_hides "DUPE" || qx_fail "a DUPE notice at a for the GOTA station's K0G"
clear_call 3

# At the GOTA station: K1ABC and K0A, worked only by main stations, are no
# DUPE; its own W9GTA is.
QX_SESSION=qxg QX_DIR="$club/gota"
for call in K1ABC K0A; do
  qx_type "$call"
  qx_wait_for "$call sent " 5
  qx_hides "DUPE" || qx_fail "a DUPE notice at the GOTA station for $call"
  clear_call ${#call}
done
qx_type "w9gta"
qx_wait_for "DUPE W9GTA 20m CW: gota " 3
clear_call 5

QX_SESSION=qxa QX_DIR="$club/a"
qx_alt e
qx_expect_exit 0
QX_SESSION=qxg QX_DIR="$club/gota"
qx_alt e
qx_expect_exit 0
qx_pass
