#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ADIF and the Cabrillo log that quorvex-fd writes for the club entry,
# read back by readers others wrote, from the npm registry at pinned versions
# and installed into a cache directory of the build tree: adif-parser-ts reads
# the ADIF; cabrillo.js reads the Cabrillo header (every tag, CR LF line ends)
# and counts its QSO lines. Its QSO-line parser knows other contests' columns
# only, so the QSO lines are read here by the ARRL-FD template's ten
# whitespace-separated fields and each is matched with its ADIF record. Each
# call has files of its own (--call): the club's and the GOTA station's, of
# the small club and of the club whose GOTA station made 150 contacts.
# Skips (exit 77) where Node.js or npm is missing or the packages cannot be
# installed (no network).
set -euo pipefail

bin="${1:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR}"
cache="${2:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR}"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
packages=(adif-parser-ts@0.7.7 cabrillo@0.1.0)
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
fixtures="$source_dir/tests/fieldday/fixtures"

. "$(dirname "$0")/npm_packages.sh"
qx_npm_packages "$cache" "${packages[@]}"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/qx-fd-readers.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cp "$fixtures"/club-*.log "$fixtures/station.toml" "$scratch/"
logs=(club-a.log club-b.log club-c.log club-gota.log)
(cd "$scratch" && "$bin" adif "${logs[@]}" >club.adi 2>/dev/null &&
  "$bin" cabrillo "${logs[@]}" >club.log 2>/dev/null &&
  "$bin" adif --call N1GTA "${logs[@]}" >gota.adi 2>/dev/null &&
  "$bin" cabrillo --call N1GTA "${logs[@]}" >gota.log 2>/dev/null)

# Each file holds one call's contacts: the club's 13 that parse, and the GOTA
# station's 3 in files of their own. The two are read as one below.
NODE_PATH="$cache/node_modules" node - "$scratch/club.adi" "$scratch/club.log" "$scratch/gota.adi" "$scratch/gota.log" <<'JS'
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');
const { cabrilloToObject } = require('cabrillo');
const [adiPath, cabrilloPath, gotaAdiPath, gotaCabrilloPath] = process.argv.slice(2);
const fail = (message) => { console.error('FAIL: ' + message); process.exit(1); };
const clubAdif = AdifParser.parseAdi(fs.readFileSync(adiPath, 'utf8'));
const gotaAdif = AdifParser.parseAdi(fs.readFileSync(gotaAdiPath, 'utf8'));
if (clubAdif.records.some((r) => r.station_callsign !== 'W1XYZ')) fail('a call other than W1XYZ in the club\'s ADIF');
if (gotaAdif.records.length !== 3 || gotaAdif.records.some((r) => r.station_callsign !== 'N1GTA'))
  fail('the GOTA station\'s ADIF: ' + JSON.stringify(gotaAdif.records));
const adif = { header: clubAdif.header, records: clubAdif.records.concat(gotaAdif.records) };

if (adif.header.adif_ver !== '3.1.4') fail('ADIF_VER reads ' + adif.header.adif_ver);
if (adif.header.programid !== 'quorvex-fd') fail('PROGRAMID reads ' + adif.header.programid);
if (!/^\d{8} \d{6}$/.test(adif.header.created_timestamp)) fail('CREATED_TIMESTAMP reads ' + adif.header.created_timestamp);
if (adif.records.length !== 16) fail(adif.records.length + ' records, expected the 16 contacts that parse');

const modes = new Set(['CW', 'SSB', 'FT8']);
const bands = new Set(['160m', '80m', '40m', '30m', '20m', '15m', '10m', '6m', '2m', '1.25m', '70cm']);
for (const r of adif.records) {
  const what = JSON.stringify(r);
  // A minute before the period: no CONTEST_ID.
  const before = r.call === 'N2XYZ' && r.time_on === '175910';
  if (r.contest_id !== (before ? undefined : 'ARRL-FIELD-DAY')) fail('CONTEST_ID in ' + what);
  if (r.station_callsign !== 'W1XYZ' && r.station_callsign !== 'N1GTA') fail('STATION_CALLSIGN in ' + what);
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
if (adif.records.filter((r) => r.station_callsign === 'N1GTA').length !== 3) fail('the GOTA station has not its 3 records');

// The Cabrillo logs: every line ends with CR LF, the last one is END-OF-LOG:.
const linesOf = (path) => {
  const lines = fs.readFileSync(path, 'utf8').split('\r\n');
  if (lines.pop() !== '' || lines.some((l) => l.includes('\n') || l.includes('\r')))
    fail('a Cabrillo line does not end with CR LF in ' + path);
  if (lines[0] !== 'START-OF-LOG: 3.0' || lines[lines.length - 1] !== 'END-OF-LOG:')
    fail('the Cabrillo log does not run from START-OF-LOG: 3.0 to END-OF-LOG: in ' + path);
  return lines;
};
const text = fs.readFileSync(cabrilloPath, 'utf8');
const gotaText = fs.readFileSync(gotaCabrilloPath, 'utf8');
const gota = cabrilloToObject(gotaText);
if (gota.CALLSIGN !== 'N1GTA\r' || gota['CLAIMED-SCORE'] !== undefined || (gota.QSO || []).length !== 3)
  fail('the GOTA station\'s Cabrillo header or QSO lines: ' + JSON.stringify(gota));
const lines = linesOf(cabrilloPath).concat(linesOf(gotaCabrilloPath));

// The header as cabrillo.js reads it. It splits lines at LF alone, so each
// value it reads still ends with the CR of the line end.
const cabrillo = cabrilloToObject(text);
const header = {
  'CABRILLO-VERSION': '3.0', CONTEST: 'ARRL-FD', CALLSIGN: 'W1XYZ', LOCATION: 'CT',
  'CATEGORY-OPERATOR': 'MULTI-OP', 'CATEGORY-STATION': 'PORTABLE',
  'CATEGORY-TRANSMITTER': 'UNLIMITED', 'CATEGORY-POWER': 'LOW', 'CLAIMED-SCORE': '632',
  CLUB: 'Nutmeg Radio Club', NAME: 'B. Keeper', ADDRESS: '12 Elm St\rNewington, CT 06111\r',
  EMAIL: 'w1xyz@example.org', OPERATORS: 'W1XYZ K1ABC N1DEF',
};
for (const [tag, value] of Object.entries(header)) {
  const expected = tag === 'ADDRESS' ? value : value + '\r';
  if (cabrillo[tag] !== expected)
    fail('Cabrillo ' + tag + ' reads ' + JSON.stringify(cabrillo[tag]) + ', expected ' + JSON.stringify(expected));
}
if (!/^quorvex-fd \S+\r$/.test(cabrillo['CREATED-BY'])) fail('Cabrillo CREATED-BY reads ' + JSON.stringify(cabrillo['CREATED-BY']));
if (JSON.stringify(cabrillo.SOAPBOX) !== JSON.stringify([{ SOAPBOX: 'Three laptops, one entry.\r' }]))
  fail('Cabrillo SOAPBOX reads ' + JSON.stringify(cabrillo.SOAPBOX));
const tags = Object.keys(cabrillo).filter((t) => t !== 'QSO' && t !== 'SOAPBOX' && t !== 'CREATED-BY');
const unexpected = tags.filter((t) => !(t in header));
if (unexpected.length) fail('Cabrillo tags not expected: ' + unexpected.join(' '));
// The Cabrillo log carries what the score reads: not the 30m contact, the
// one with a bad section, nor the one a minute before the period.
const contactsOnFieldDayBands = adif.records.filter((r) => r.band !== '30m' &&
  r.class !== undefined && !(r.call === 'N2XYZ' && r.time_on === '175910'));
if (!cabrillo.QSO || cabrillo.QSO.length + gota.QSO.length !== contactsOnFieldDayBands.length)
  fail('cabrillo.js reads ' + (cabrillo.QSO || []).length + ' + ' + gota.QSO.length + ' QSO lines, expected ' + contactsOnFieldDayBands.length);

// The QSO lines by the ARRL-FD template: freq mo date time, the call, class
// and section sent, the call, class and section received. Each is one ADIF
// record (call, UTC date and minute, band, mode, exchange), in time order.
const frequencyBand = { 1800: '160m', 3500: '80m', 7000: '40m', 14000: '20m', 21000: '15m',
  28000: '10m', 50: '6m', 144: '2m', 222: '1.25m', 432: '70cm' };
const modeOf = { CW: 'CW', PH: 'SSB', DG: 'FT8' };
const qsos = lines.filter((l) => l.startsWith('QSO:'));
const unmatched = contactsOnFieldDayBands.slice();
let previous = '';
let previousCall = '';
for (const line of qsos) {
  const fields = line.split(/ +/);
  if (fields.length !== 11) fail('not the ten fields of the ARRL-FD template: ' + line);
  const [, freq, mo, day, time, sentCall, sentClass, sentSection, call, cls, sect] = fields;
  if (!(freq in frequencyBand) || !(mo in modeOf)) fail('frequency or mode field in ' + line);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(day) || !/^\d{4}$/.test(time)) fail('date or time field in ' + line);
  if (!['W1XYZ', 'N1GTA'].includes(sentCall) || sentClass !== '3A' || sentSection !== 'CT') fail('the exchange sent in ' + line);
  if (sentCall !== previousCall) previous = '';
  previousCall = sentCall;
  if (day + time < previous) fail('out of time order: ' + line);
  previous = day + time;
  const at = unmatched.findIndex((r) => r.call === call && r.station_callsign === sentCall && r.band === frequencyBand[freq] &&
    r.mode === modeOf[mo] && r.qso_date === day.replace(/-/g, '') && r.time_on.slice(0, 4) === time &&
    (r.class !== undefined ? r.class === cls && (r.arrl_sect || 'DX') === sect
                           : r.srx_string.toUpperCase().replace(/ +/g, ' ') === cls + ' ' + sect));
  if (at < 0) fail('no ADIF record for the Cabrillo line ' + line);
  unmatched.splice(at, 1);
}
if (unmatched.length) fail('ADIF records without a Cabrillo line: ' + JSON.stringify(unmatched));
JS
# The club with a GOTA station of 150 contacts: each call's files read back
# whole, every record and QSO line under its own call.
gota_club="$source_dir/tests/fieldday/fixtures/gota-club"
mkdir "$scratch/gota-club"
cp "$gota_club"/* "$scratch/gota-club/"
(cd "$scratch/gota-club" && for call in W1XYZ N1GTA; do
  "$bin" adif --call "$call" club.log gota.log >"$call.adi" 2>/dev/null &&
    "$bin" cabrillo --call "$call" club.log gota.log >"$call.log" 2>/dev/null
done)
NODE_PATH="$cache/node_modules" node - "$scratch/gota-club" <<'JS'
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');
const { cabrilloToObject } = require('cabrillo');
const dir = process.argv[2];
const fail = (message) => { console.error('FAIL: ' + message); process.exit(1); };
// Records: every contact of the call that parses; QSO lines: those the score reads.
const expected = { W1XYZ: { records: 12, qsos: 11 }, N1GTA: { records: 152, qsos: 151 } };
for (const [call, want] of Object.entries(expected)) {
  const adif = AdifParser.parseAdi(fs.readFileSync(dir + '/' + call + '.adi', 'utf8'));
  if (adif.records.length !== want.records) fail(call + ': ' + adif.records.length + ' ADIF records, expected ' + want.records);
  if (adif.records.some((r) => r.station_callsign !== call || r.contest_id !== 'ARRL-FIELD-DAY'))
    fail(call + ': a record of another call or without CONTEST_ID');
  const cabrillo = cabrilloToObject(fs.readFileSync(dir + '/' + call + '.log', 'utf8'));
  if (cabrillo.CALLSIGN !== call + '\r') fail(call + ': CALLSIGN reads ' + JSON.stringify(cabrillo.CALLSIGN));
  if ((cabrillo.QSO || []).length !== want.qsos) fail(call + ': ' + (cabrillo.QSO || []).length + ' QSO lines, expected ' + want.qsos);
  if ((call === 'W1XYZ') !== (cabrillo['CLAIMED-SCORE'] === '1316\r')) fail(call + ': CLAIMED-SCORE ' + cabrillo['CLAIMED-SCORE']);
}
JS
echo "PASS: $(basename "$0") (ADIF read by adif-parser-ts, the Cabrillo header by cabrillo.js: ${packages[*]})"
