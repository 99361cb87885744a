// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a club folder for the scoreboard tests: station.toml with a period
// that began 20 hours ago (laptop clocks on UTC) and stations a, b and c
// whose logs fill the hours so far, the same contacts on every run for a
// given start hour, and operators' files for a and b. Usage: node club_folder.js DIR
'use strict';
const fs = require('fs');
const path = require('path');

const sections = ['CT', 'EMA', 'WMA', 'NH', 'VT', 'ME', 'RI', 'ENY', 'NLI', 'NNJ', 'SNJ', 'WNY', 'EPA',
  'WPA', 'MDC', 'DE', 'VA', 'NC', 'SC', 'GA', 'NFL', 'SFL', 'OH', 'MI', 'IL', 'IN', 'WI', 'MN',
  'IA', 'MO', 'KS', 'NTX', 'STX', 'CO', 'AZ', 'SV', 'LAX', 'ONS', 'ONE', 'QC', 'TN', 'KY'];
const stations = {
  a: { bands: ['20m CW', '40m CW', '15m CW'], rate: [26, 30, 22] },
  b: { bands: ['20m SSB', '40m SSB', '80m SSB', '15m SSB'], rate: [34, 40, 28] },
  c: { bands: ['20m DATA', '40m DATA', '6m DATA'], rate: [14, 20, 16] },
};
let seed = 20260627;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const pad = (text, width) => text.padEnd(width).slice(0, width);
const two = (n) => String(n).padStart(2, '0');
const stamp = (t) => {
  const d = new Date(t);
  return `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}:${two(d.getUTCSeconds())} ` +
    `${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())}-${d.getUTCFullYear()}`;
};
exports.line = (call, exchange, time, bandMode) =>
  '"' + pad(call, 11) + pad(exchange, 10) + stamp(time) + '  ' + pad(bandMode, 18) + '    ' + 'Y' + '"\r\n';

if (require.main === module) {
  const dir = process.argv[2];
  const hour = 3600e3;
  const start = Math.floor(Date.now() / hour) * hour - 20 * hour;
  const end = start + 27 * hour - 60e3;
  const iso = (t) => new Date(t).toISOString().slice(0, 19) + 'Z';

  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'station.toml'), [
    'call = "W1XYZ"', 'class = "3A"', 'section = "CT"', 'operators = ["W1XYZ", "K1ABC"]',
    'club = "Example Radio Club"', 'name = "A. Operator"', 'address = ["1 Main St", "Newington, CT 06111"]',
    'email = "w1xyz@example.org"', 'power_watts = 100', 'power_source = "generator"',
    'time_zone = "UTC"', `period_start = "${iso(start)}"`, `period_end = "${iso(end)}"`,
    '[[bonus]]', 'name = "100% emergency power"', 'points = 300', ''].join('\n'));
  let serial = 0;
  const now = Date.now();
  for (const [name, station] of Object.entries(stations)) {
    fs.mkdirSync(path.join(dir, name), { recursive: true });
    let log = '';
    for (let h = 0; h <= 20; h++) {
      const night = h >= 6 && h <= 11;
      const n = Math.round(station.rate[h % 3] * (night ? 0.45 : 1) * (0.7 + 0.6 * random()));
      for (let i = 0; i < n; i++) {
        const t = start + h * hour + Math.floor((i + random()) * hour / n);
        if (t > now - 60e3) break;
        serial++;
        const call = ['W', 'K', 'N', 'AA', 'KB', 'VE'][serial % 6] + (serial % 10) +
          String.fromCharCode(65 + (serial * 7) % 26, 65 + (serial * 11) % 26, 65 + (serial * 13) % 26);
        const exchange = `${1 + serial % 5}${'ABDEF'[serial % 5]} ${sections[(serial * 17 + h) % sections.length]}`;
        log += exports.line(call, exchange, t, station.bands[Math.floor(h / 5) % station.bands.length]);
      }
    }
    fs.writeFileSync(path.join(dir, name, 'quorvex.log'), log);
  }
  // Operators signed on at a and b (c keeps no operators' file): KD2YTH, 18
  // or younger, takes over at a ten hours in.
  fs.writeFileSync(path.join(dir, 'a', 'quorvex.ops'),
    `${stamp(start)} K1ABC\n${stamp(start + 10 * hour)} KD2YTH youth\n`);
  fs.writeFileSync(path.join(dir, 'b', 'quorvex.ops'), `${stamp(start)} N1DEF logger=K1ABC\n`);
  // The band map: a on 20m CW now, with its operator; b's mark is current but
  // b has done nothing for an hour; c's laptop left (no mark).
  const utc = (t) => new Date(t).toISOString().slice(0, 19) + 'Z';
  const mark = (laptop, clock, bandMode, since, operator) => [
    `laptop = "${laptop}"`, `since = "${utc(start)}"`, `clock = "${utc(clock)}"`, 'claim = 1',
    `band_mode = "${bandMode}"`, `band_mode_since = "${utc(since)}"`,
    ...(operator ? [`operator = "${operator}"`] : []), `last_contact = "${utc(since)}"`, ''].join('\n');
  fs.writeFileSync(path.join(dir, 'a', 'quorvex.laptop'), mark('tent-a', now, '20m CW', now - 120e3, 'K1ABC'));
  fs.writeFileSync(path.join(dir, 'b', 'quorvex.laptop'), mark('tent-b', now, '40m SSB', now - hour));
}
