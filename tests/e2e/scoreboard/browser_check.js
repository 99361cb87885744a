// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard in headless Chromium, driven by playwright-core: the page
// shows the claimed score and the chart, the operators (who is at the key,
// a youth operator's first contact), raises no script error, fits a
// 360 px phone without sideways scrolling, and shows a contact appended to a
// log (and a log renamed over, and new station folders, named in UTF-8 or in
// code page 850) within 2 s on a page opened before; nothing is fetched from
// anywhere but the server.
// Leaves screenshots in the artefact folder.
// Usage: node browser_check.js URL CLUB_DIR ARTEFACT_DIR CHROMIUM RESTART_SCRIPT
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { line } = require('./club_folder.js');

const [url, club, artefacts, executablePath, restart] = process.argv.slice(2);
const fail = (message) => { console.error('FAIL: ' + message); process.exit(1); };
const score = async () => (await (await fetch(url + 'score.json')).json()).claimed_score;
const shown = (n) => n.toLocaleString('en-US');

async function waitForText(page, selector, expected, ms, what) {
  const t0 = Date.now();
  try {
    await page.waitForFunction(([s, e]) => {
      const el = document.querySelector(s);
      return el && el.textContent.includes(e);
    }, [selector, expected], { timeout: ms, polling: 50 });
  } catch (e) {
    const now = await page.textContent(selector).catch(() => '(none)');
    fail(`${what}: ${selector} still reads "${now}" after ${ms} ms, expected "${expected}"`);
  }
  return Date.now() - t0;
}

(async () => {
  const browser = await chromium.launch({ executablePath, headless: true, args: ['--no-sandbox'] });
  const errors = [];
  const watch = (page, label) => {
    page.on('request', (r) => { if (!r.url().startsWith(url)) errors.push(`${label}: fetched ${r.url()}`); });
    page.on('pageerror', (e) => errors.push(`${label}: script error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`${label}: console: ${m.text()}`); });
  };

  const big = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
  watch(big, '1920x1080');
  await big.goto(url);
  const claimed = await score();
  await waitForText(big, '#score', shown(claimed), 5000, 'the first figures');
  const bars = await big.locator('#chart svg rect.bar').count();
  if (bars < 20) fail(`the chart has ${bars} bars`);
  const stations = await big.locator('#stations tbody tr').count();
  if (stations !== 3) fail(`${stations} stations listed, expected 3`);
  if (await big.locator('#last tbody tr').count() !== 10) fail('not ten last contacts');
  // The band map: a current on 20m CW with its operator, b greyed, c (no mark) not there.
  const mapped = await big.locator('#bandmap tbody tr').allTextContents();
  if (mapped.length !== 2) fail(`the band map has ${mapped.length} rows, expected 2: ${mapped}`);
  else {
    if (!/^a20m CWK1ABC/.test(mapped[0])) fail(`the band map's first row is ${mapped[0]}`);
    if (!/^b40m SSB/.test(mapped[1])) fail(`the band map's second row is ${mapped[1]}`);
    const kinds = await big.locator('#bandmap tbody tr').evaluateAll((rows) => rows.map((r) => r.className));
    if (kinds.join() !== 'current,old') fail(`the band map's rows are ${kinds.join()}, expected current,old`);
    const grey = await big.locator('#bandmap tbody tr.old td').first().evaluate((td) => getComputedStyle(td).color);
    const bright = await big.locator('#bandmap tbody tr.current td').first().evaluate((td) => getComputedStyle(td).color);
    if (grey === bright) fail(`an old mark is not greyed (${grey})`);
  }
  const board = await (await fetch(url + 'board.json')).json();
  if (!Array.isArray(board.band_map) || board.band_map.length !== 2 || board.band_map[0].operator !== 'K1ABC')
    fail(`/board.json has no band map: ${JSON.stringify(board.band_map)}`);
  if (await big.locator('#sections li').count() < 80) fail('not every section shown');
  if (await big.locator('#sections li.worked').count() < 30) fail('the worked sections are not marked');
  // The operators: three signed on, who is at the key at a and b, and the
  // youth operator's first contact.
  if (await big.locator('#operators tbody tr').count() !== 3) fail('not three operators listed');
  await waitForText(big, '#operators', 'KD2YTH (youth)', 2000, 'the youth operator');
  await waitForText(big, '#on-now', 'At the key now: a KD2YTH (youth), b N1DEF', 2000, 'who is on now');
  await waitForText(big, '#youth-first', 'First contacts: KD2YTH worked ', 2000, 'the first contacts');
  const fits = await big.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  if (fits[0] > 1920) fail(`1920x1080: the page is ${fits[0]} px wide`);
  if (fits[1] > 1080) console.log(`note: at 1920x1080 the page is ${fits[1]} px high`);
  await big.screenshot({ path: path.join(artefacts, 'scoreboard-1920x1080.png') });

  const phone = await browser.newPage({ viewport: { width: 360, height: 760 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  watch(phone, '360px');
  await phone.goto(url);
  await waitForText(phone, '#score', shown(claimed), 5000, 'the phone page');
  const width = await phone.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  if (width[0] > width[1]) fail(`360 px: the page is ${width[0]} px wide, the screen ${width[1]}`);
  await phone.screenshot({ path: path.join(artefacts, 'scoreboard-360px.png'), fullPage: true });

  // One CW contact more on station a: 2 QSO points x the multiplier 2.
  const aLog = path.join(club, 'a', 'quorvex.log');
  fs.appendFileSync(aLog, line('W9NEW', '2A WI', Date.now() - 1000, '20m CW'));
  let took = await waitForText(big, '#score', shown(claimed + 4), 2000, 'a contact appended');
  console.log(`appended contact shown after ${took} ms`);

  // A sign-on appended at b is shown as a log's change is.
  const t = new Date(Date.now() - 1000);
  const two = (n) => String(n).padStart(2, '0');
  fs.appendFileSync(path.join(club, 'b', 'quorvex.ops'), `${two(t.getUTCHours())}:${two(t.getUTCMinutes())}:` +
    `${two(t.getUTCSeconds())} ${two(t.getUTCMonth() + 1)}-${two(t.getUTCDate())}-${t.getUTCFullYear()} W2NEW\n`);
  took = await waitForText(big, '#on-now', 'b W2NEW', 2000, 'a sign-on appended');
  console.log(`appended sign-on shown after ${took} ms`);

  // The log replaced by a rename, as a Delete and Syncthing do: the contact is gone again.
  const kept = fs.readFileSync(aLog, 'latin1').split('\r\n').filter((l) => !l.includes('W9NEW')).join('\r\n');
  fs.writeFileSync(aLog + '.tmp', kept);
  fs.renameSync(aLog + '.tmp', aLog);
  took = await waitForText(big, '#score', shown(claimed), 2000, 'a log renamed over');
  console.log(`renamed log shown after ${took} ms`);

  // A new station folder joins the club.
  fs.mkdirSync(path.join(club, 'gota'));
  fs.writeFileSync(path.join(club, 'gota', 'quorvex.log'), line('K7OLD', '1D AZ', Date.now() - 1000, '40m SSB'));
  await waitForText(big, '#stations', 'gota', 2000, 'a new station folder');
  // Folders named in UTF-8, as Linux names them, and one whose name is code
  // page 850 bytes (an old copy from DOS): both named as they read. Their
  // contact is the gota station's again, a dupe, so the score stays.
  const dupe = line('K7OLD', '1D AZ', Date.now() - 1000, '40m SSB');
  for (const name of [Buffer.from('zelt-ä', 'utf8'), Buffer.from('h\x81tte', 'latin1')]) {
    fs.mkdirSync(Buffer.concat([Buffer.from(club + '/'), name]));
    fs.writeFileSync(Buffer.concat([Buffer.from(club + '/'), name, Buffer.from('/quorvex.log')]), dupe);
  }
  await waitForText(big, '#stations', 'zelt-ä', 2000, 'a station folder named in UTF-8');
  await waitForText(big, '#stations', 'hütte', 2000, 'a station folder named in code page 850');
  const listed = await big.locator('#stations').textContent();
  if (/├|Ã/.test(listed)) fail(`a folder's name read in the wrong character set: ${listed}`);
  if (errors.length) fail(errors.join('\n'));

  // The server goes away and comes back: the page connects again by itself.
  execFileSync('bash', [restart, 'stop']);
  await waitForText(big, '#status-text', 'lost', 10000, 'the server stopped');
  execFileSync('bash', [restart, 'start']);
  await waitForText(big, '#status-text', 'live', 15000, 'the server back');
  await waitForText(big, '#score', shown(claimed + 1 * 2), 2000, 'the figures after the restart');
  const scriptErrors = errors.filter((e) => e.includes('script error'));
  if (scriptErrors.length) fail(scriptErrors.join('\n'));
  await browser.close();
  console.log('PASS');
})().catch((e) => fail(e.stack || String(e)));
