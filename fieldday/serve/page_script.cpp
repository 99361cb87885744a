// SPDX-License-Identifier: GPL-3.0-or-later
// The page's script, our own and no framework.
#include "fieldday/serve/page_parts.h"

namespace qx::fd {

const std::string_view kPageScript = R"asset('use strict';
// The scoreboard's script: draws the figures that /events pushes (the same
// object as /board.json), ticks the time left by the server's clock, and
// connects again by itself when the server goes away.
(function () {
  const colours = ['#4cc9f0', '#f72585', '#ffd166', '#06d6a0', '#b388ff', '#ff8c42',
    '#90be6d', '#f15bb5', '#00bbf9', '#e9c46a', '#ef476f', '#8ecae6'];
  const svgNs = 'http://www.w3.org/2000/svg';
  let board = null;
  let clockOffset = 0; // server clock minus this browser's, in ms
  let source = null;
  let reconnect = null;

  const byId = (id) => document.getElementById(id);
  function element(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = String(text);
    if (className) e.className = className;
    return e;
  }
  function svgElement(tag, attributes, text) {
    const e = document.createElementNS(svgNs, tag);
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, String(value));
    if (text !== undefined) e.textContent = text;
    return e;
  }
  const number = (n) => Number(n).toLocaleString('en-US');
  const utcTime = (iso) => iso ? iso.slice(11, 16) : '';
  const colour = (i) => colours[i % colours.length];
  function row(cells, className) {
    const tr = element('tr', null, className);
    for (const cell of cells) tr.appendChild(cell instanceof Node ? cell : element('td', cell));
    return tr;
  }
  function fill(id, rows, part) {
    const body = byId(id).querySelector(part || 'tbody');
    body.replaceChildren(...rows);
  }

  function drawHeader(b) {
    const s = b.station;
    byId('event').textContent = 'ARRL Field Day ' + b.year;
    byId('call').textContent = s ? [s.call, s.class, s.section].join(' ') : 'Field Day';
    byId('club').textContent = s ? s.club : 'no station file';
    const score = b.score;
    if (score.claimed_score !== null) {
      byId('score-label').textContent = 'Claimed score';
      byId('score').textContent = number(score.claimed_score);
      byId('formula').textContent = number(score.qso_points) + ' QSO points \u00d7 ' + score.multiplier +
        ' + ' + number(score.bonus_points) + ' bonus';
    } else {
      byId('score-label').textContent = 'QSO points';
      byId('score').textContent = number(score.qso_points);
      byId('formula').textContent = 'no station file: no multiplier, no claimed score';
    }
    const problems = byId('problems');
    problems.hidden = b.problems.length === 0;
    problems.replaceChildren(...b.problems.map((p) => element('div', p)));
  }

  function drawBands(b) {
    const cell = (n) => element('td', number(n), n === 0 ? 'zero' : '');
    fill('bands', b.bands.map((band) => row([element('td', band.band),
      cell(band.cw), cell(band.digital), cell(band.phone), cell(band.cw + band.digital + band.phone)])));
    const t = b.score.contacts;
    fill('bands', [row([element('td', 'Total'), cell(t.cw), cell(t.digital), cell(t.phone),
      cell(t.cw + t.digital + t.phone)])], 'tfoot');
  }

  function drawStations(b) {
    const total = b.stations.reduce((sum, s) => sum + s.contacts, 0);
    fill('stations', b.stations.map((s, i) => {
      const name = element('td');
      const swatch = element('span', null, 'swatch');
      swatch.style.background = colour(i);
      name.append(swatch, s.name + (s.gota ? ' (GOTA)' : ''));
      const share = total ? Math.round(100 * s.contacts / total) + '%' : '\u2013';
      return row([name, element('td', number(s.contacts)), element('td', share),
        element('td', s.last ? utcTime(s.last) + 'Z' : '\u2013')]);
    }));
  }

  // Shown only where the logs have operators' files.
  function drawOperators(b) {
    const o = b.operators;
    byId('operators-panel').hidden = !o;
    if (!o) return;
    fill('operators', o.by_call.map((op) => row([element('td', op.call + (op.youth ? ' (youth)' : ''), 'call'),
      element('td', number(op.contacts)), element('td', number(op.last_hour))])));
    byId('on-now').textContent = 'At the key now: ' + (o.on_now.length
      ? o.on_now.map((s) => s.station + ' ' + (s.call ? s.call + (s.youth ? ' (youth)' : '') : 'nobody')).join(', ')
      : 'nobody signed on');
    const firsts = byId('youth-first');
    firsts.hidden = o.youth_first.length === 0;
    firsts.textContent = 'First contacts: ' + o.youth_first.map((y) => y.call + ' worked ' + y.worked +
      ' on ' + y.band + ' ' + y.mode + ' at ' + utcTime(y.time) + 'Z').join('; ');
  }

  function drawLeftOut(b) {
    byId('left-out').textContent = 'Left out of the score: ' + number(b.score.dupes) + ' dupes, ' +
      number(b.score.invalid) + ' invalid';
  }

  function drawLast(b) {
    fill('last', b.last.map((c) => row([element('td', utcTime(c.time)), element('td', c.call, 'call'),
      element('td', c.exchange, 'exch'), element('td', c.band), element('td', c.mode),
      element('td', c.station, 'stn')], c.dupe ? 'dupe' : '')));
  }

  function drawSections(b) {
    const worked = b.sections.filter((s) => s.worked).length;
    byId('sections-note').textContent = worked + ' of ' + b.sections.length + ' worked' +
      (b.dx_contacts ? ', DX ' + b.dx_contacts : '');
    byId('sections').replaceChildren(...b.sections.map((s) =>
      element('li', s.name, s.worked ? 'worked' : '')));
  }

  // Each station's band/mode from its mark; an old mark or a station off the air greyed.
  function drawBandMap(b) {
    const rows = b.band_map || [];
    fill('bandmap', rows.map((s) => row([element('td', s.station),
      element('td', s.band_mode || '\u2013'), element('td', s.operator || '\u2013'),
      element('td', s.last_contact ? utcTime(s.last_contact) + 'Z' : '\u2013')],
      s.current ? 'current' : 'old')));
  }

  // The gridline step: 1, 2 or 5 times a power of ten, about a quarter of the peak.
  function gridStep(peak) {
    const rough = Math.max(peak / 4, 1);
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    for (const m of [1, 2, 5, 10]) if (m * power >= rough) return m * power;
    return 10 * power;
  }

  function drawChart(b) {
    const hours = b.hours.counts;
    // Drawn at the chart's own size in pixels, so its text stays readable on a phone.
    const width = Math.max(280, Math.round(byId('chart').clientWidth || 900));
    const narrow = width < 600;
    const height = Math.round(narrow ? width * 0.62 : width * 0.43);
    const left = 40, right = 6, top = 10, bottom = 26;
    const totals = hours.map((h) => h.reduce((a, n) => a + n, 0));
    const peak = Math.max(0, ...totals);
    const step = gridStep(peak);
    const yTop = step * Math.max(1, Math.ceil(peak / step));
    const plotW = width - left - right, plotH = height - top - bottom;
    const slot = plotW / Math.max(hours.length, 1);
    const svg = svgElement('svg', { viewBox: '0 0 ' + width + ' ' + height, role: 'img',
      'aria-label': 'contacts per hour, each station stacked' });
    for (let value = 0; value <= yTop; value += step) {
      const y = top + plotH - plotH * value / yTop;
      svg.appendChild(svgElement('line', { x1: left, x2: width - right, y1: y, y2: y, class: 'grid' }));
      svg.appendChild(svgElement('text', { x: left - 6, y: y + 4, 'text-anchor': 'end' },
        String(Math.round(value))));
    }
    const start = Date.parse(b.hours.start);
    hours.forEach((counts, h) => {
      let y = top + plotH;
      counts.forEach((n, station) => {
        if (!n) return;
        const barH = plotH * n / yTop;
        y -= barH;
        svg.appendChild(svgElement('rect', { x: left + h * slot + 2, y: y, width: Math.max(slot - 4, 1),
          height: barH, fill: colour(station), class: 'bar' }));
      });
      if (h % (narrow ? 6 : 3) === 0) {
        const label = new Date(start + h * 3600e3).toISOString().slice(11, 13) + 'Z';
        svg.appendChild(svgElement('text', { x: left + h * slot + slot / 2, y: height - 8,
          'text-anchor': 'middle' }, label));
      }
    });
    const now = Date.now() + clockOffset;
    const at = (now - start) / 3600e3;
    if (at >= 0 && at <= hours.length) {
      const x = left + at * slot;
      svg.appendChild(svgElement('line', { x1: x, x2: x, y1: top, y2: top + plotH, class: 'now' }));
    }
    byId('chart').replaceChildren(svg);
    const done = totals.filter((t, h) => start + (h + 1) * 3600e3 <= now);
    const best = Math.max(0, ...totals);
    byId('rate-note').textContent = 'best hour ' + best +
      (done.length ? ', last hour ' + done[done.length - 1] : '');
  }

  function two(n) { return String(n).padStart(2, '0'); }
  function span(ms) {
    const s = Math.max(0, Math.floor(ms / 1000));
    return Math.floor(s / 3600) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
  }
  function tick() {
    if (!board) return;
    const now = Date.now() + clockOffset;
    const start = Date.parse(board.period.start), end = Date.parse(board.period.end);
    const label = byId('left-label'), left = byId('left');
    if (now < start) { label.textContent = 'Starts in'; left.textContent = span(start - now); }
    else if (now < end) { label.textContent = 'Time left'; left.textContent = span(end - now); }
    else { label.textContent = 'Field Day'; left.textContent = 'over'; }
  }

  function draw(b) {
    board = b;
    drawHeader(b);
    drawBands(b);
    drawChart(b);
    drawStations(b);
    drawOperators(b);
    drawLeftOut(b);
    drawLast(b);
    drawSections(b);
    drawBandMap(b);
    tick();
  }

  function status(live, text) {
    byId('status').className = live ? 'status live' : 'status';
    byId('status-text').textContent = text;
  }

  function connect() {
    reconnect = null;
    source = new EventSource('/events');
    source.addEventListener('board', (event) => {
      draw(JSON.parse(event.data));
      status(true, 'live, updated ' + new Date(Date.now() + clockOffset).toISOString().slice(11, 19) + 'Z');
    });
    source.addEventListener('clock', (event) => {
      clockOffset = Number(event.data) * 1000 - Date.now();
      tick();
    });
    source.onerror = () => {
      status(false, 'connection lost, trying again');
      if (source.readyState === EventSource.CLOSED && !reconnect) {
        source.close();
        reconnect = setTimeout(connect, 3000);
      }
    };
  }

  let resized = null;
  window.addEventListener('resize', () => {
    clearTimeout(resized);
    resized = setTimeout(() => { if (board) drawChart(board); }, 100);
  });
  setInterval(tick, 1000);
  setInterval(() => { if (board) drawChart(board); }, 60000);
  connect();
})();
)asset";

}  // namespace qx::fd
