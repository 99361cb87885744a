#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ADIF that quorvex-fd writes, read back by an ADIF parser others wrote
# (adif-parser-ts from the npm registry, installed into a cache directory of
# the build tree), and checked against the Cabrillo log of the same entry.
# Skips (exit 77) where Node.js or npm is missing or the package cannot be
# installed (no network).
set -euo pipefail

bin="${1:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR}"
cache="${2:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR}"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
package="adif-parser-ts@0.7.7"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
fixtures="$source_dir/tests/fieldday/fixtures"

for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages nodejs and npm)"
    exit 77
  fi
done
if [ ! -f "$cache/node_modules/adif-parser-ts/package.json" ]; then
  mkdir -p "$cache"
  if ! timeout 180 npm install --prefix "$cache" --no-audit --no-fund --no-save --loglevel=error \
    --fetch-retries=1 --fetch-timeout=30000 "$package" >"$cache/install.log" 2>&1; then
    echo "SKIP: cannot install $package from the npm registry (see $cache/install.log)"
    exit 77
  fi
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/qx-fd-readers.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cp "$fixtures"/club-?.log "$fixtures/station.toml" "$scratch/"
(cd "$scratch" && "$bin" adif club-a.log club-b.log club-c.log >club.adi &&
  "$bin" cabrillo club-a.log club-b.log club-c.log >club.log)

NODE_PATH="$cache/node_modules" node - "$scratch/club.adi" "$scratch/club.log" <<'JS'
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');
const [adiPath, cabrilloPath] = process.argv.slice(2);
const fail = (message) => { console.error('FAIL: ' + message); process.exit(1); };
const adif = AdifParser.parseAdi(fs.readFileSync(adiPath, 'latin1'));

if (adif.header.adif_ver !== '3.1.4') fail('ADIF_VER reads ' + adif.header.adif_ver);
if (adif.header.programid !== 'quorvex-fd') fail('PROGRAMID reads ' + adif.header.programid);
if (!/^\d{8} \d{6}$/.test(adif.header.created_timestamp)) fail('CREATED_TIMESTAMP reads ' + adif.header.created_timestamp);
if (adif.records.length !== 13) fail(adif.records.length + ' records, expected the 13 contacts that parse');

const modes = new Set(['CW', 'SSB', 'FT8']);
const bands = new Set(['160m', '80m', '40m', '30m', '20m', '15m', '10m', '6m', '2m', '1.25m', '70cm']);
for (const r of adif.records) {
  const what = JSON.stringify(r);
  if (r.contest_id !== 'ARRL-FIELD-DAY') fail('CONTEST_ID in ' + what);
  if (r.station_callsign !== 'W1XYZ') fail('STATION_CALLSIGN in ' + what);
  if (!modes.has(r.mode)) fail('MODE in ' + what);
  if (!bands.has(r.band)) fail('BAND in ' + what);
  if (!/^\d{8}$/.test(r.qso_date) || !/^\d{6}$/.test(r.time_on)) fail('QSO_DATE/TIME_ON in ' + what);
  if (!['R', 'N'].includes(r.qsl_sent)) fail('QSL_SENT in ' + what);
  if (r.srx_string === undefined) fail('no SRX_STRING in ' + what);
}
const w9 = adif.records.find((r) => r.call === 'W9ZZZ');
if (!w9 || w9.class !== undefined || w9.arrl_sect !== undefined || w9.srx_string !== '1E XX')
  fail('the contact with a bad section: ' + JSON.stringify(w9));
if (!adif.records.some((r) => r.band === '30m')) fail('the 30m contact is missing');

// Every Cabrillo QSO line is one ADIF record: call, UTC date and minute, band, mode.
const frequencyBand = { 1800: '160m', 3500: '80m', 7000: '40m', 14000: '20m', 21000: '15m',
  28000: '10m', 50: '6m', 144: '2m', 222: '1.25m', 432: '70cm' };
const modeOf = { CW: 'CW', PH: 'SSB', DG: 'FT8' };
const qsos = fs.readFileSync(cabrilloPath, 'latin1').split('\r\n').filter((l) => l.startsWith('QSO:'));
const unmatched = adif.records.filter((r) => r.band !== '30m');
for (const line of qsos) {
  const [, freq, mo, day, time, , , , call, cls, sect] = line.split(/ +/);
  const at = unmatched.findIndex((r) => r.call === call && r.band === frequencyBand[freq] &&
    r.mode === modeOf[mo] && r.qso_date === day.replace(/-/g, '') && r.time_on.slice(0, 4) === time &&
    r.srx_string.toUpperCase().replace(/ +/g, ' ') === cls + ' ' + sect);
  if (at < 0) fail('no ADIF record for the Cabrillo line ' + line);
  unmatched.splice(at, 1);
}
if (unmatched.length) fail('ADIF records without a Cabrillo line: ' + JSON.stringify(unmatched));
JS
echo "PASS: $(basename "$0") (ADIF read by $package; no Cabrillo reader is published on npm, the Cabrillo log was matched against it)"
