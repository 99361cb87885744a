#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd serve under load: a club folder of three stations with CONTACTS
# contacts in all (over the hours of a period in progress), the server started
# on a free loopback port, and a Markdown table of: the time from the start to
# the first answer, the time from a contact appended to a log to the new
# figures arriving at a live page (median of RUNS), the size of the board,
# the server's memory idle and with 200 live pages, the time /score.json and
# the page take while 600 connections send their heads a byte at a time
# (median and slowest of RUNS each), and what a GET with 600 overlapping
# byte ranges returns. Needs Node.js (the pages are its sockets).
#   bench/scoreboard_run.sh [BUILD_DIR]   a build directory with quorvex-fd;
#                                         without it, Release in build/perf
#   QUORVEX_BENCH_RUNS                    appends timed (default 11)
#   QUORVEX_SCOREBOARD_CONTACTS           contacts in the club (default 100000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${QUORVEX_BENCH_RUNS:-11}"
contacts="${QUORVEX_SCOREBOARD_CONTACTS:-100000}"
if [ $# -ge 1 ]; then
  fd="$(cd "$1" && pwd)/fieldday/quorvex-fd"
else
  build="$here/build/perf"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
  cmake --build "$build" -j 8 --target quorvex-fd >/dev/null
  fd="$build/fieldday/quorvex-fd"
fi
[ -x "$fd" ] || { echo "no quorvex-fd at $fd" >&2; exit 1; }
command -v node >/dev/null || { echo "scoreboard bench: needs Node.js (Debian package nodejs)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-scoreboard-bench.XXXXXX")"
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
club="$work/FieldDay"
node "$here/tests/e2e/scoreboard/club_folder.js" "$club"
# The same club, scaled: each station's log repeated until the club holds CONTACTS.
node -e '
const fs = require("fs"), path = require("path");
const [club, total] = [process.argv[1], Number(process.argv[2])];
const logs = ["a", "b", "c"].map((s) => path.join(club, s, "quorvex.log"));
const lines = logs.map((l) => fs.readFileSync(l, "latin1").split("\r\n").filter(Boolean));
const have = lines.reduce((n, l) => n + l.length, 0);
logs.forEach((l, i) => {
  const want = Math.round(total * lines[i].length / have);
  const out = [];
  for (let k = 0; k < want; k++) out.push(lines[i][k % lines[i].length]);
  fs.writeFileSync(l, out.join("\r\n") + "\r\n", "latin1");
});' "$club" "$contacts"

cd "$club"
start=$EPOCHREALTIME
"$fd" serve --listen 127.0.0.1:0 2>"$work/serve.err" &
pid=$!
port=""
while [ -z "$port" ]; do
  port="$(sed -n 's|^quorvex-fd: the scoreboard is at http://127.0.0.1:\([0-9]*\)/ .*|\1|p' "$work/serve.err")"
  kill -0 "$pid" 2>/dev/null || { cat "$work/serve.err" >&2; exit 1; }
done
ready=$EPOCHREALTIME
memory() { awk '/^VmRSS|^VmHWM/ { printf "%s %.1f MiB  ", $1, $2 / 1024 }' "/proc/$pid/status"; }
idle="$(memory)"

QX_CLUB_JS="$here/tests/e2e/scoreboard/club_folder.js" node - "$port" "$runs" "$club/a/quorvex.log" "$pid" <<'JS' >"$work/result"
const http = require('http');
const net = require('net');
const fs = require('fs');
const { line } = require(process.env.QX_CLUB_JS);
const [port, runs, log, pid] = [Number(process.argv[2]), Number(process.argv[3]), process.argv[4], process.argv[5]];
const memory = () => fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n')
  .filter((l) => /^Vm(RSS|HWM)/.test(l)).map((l) => l.replace(/\s+/g, ' ').replace(/ kB$/, '')
  .replace(/(\d+)$/, (n) => (n / 1024).toFixed(1) + ' MiB')).join('  ');
function live(onBoard) {
  return new Promise((resolve) => {
    http.get({ port, path: '/events', host: '127.0.0.1' }, (res) => {
      let buffer = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => {
        buffer += chunk;
        let at;
        while ((at = buffer.indexOf('\n\n')) >= 0) {
          const event = buffer.slice(0, at);
          buffer = buffer.slice(at + 2);
          if (event.startsWith('event: board')) onBoard(event.length);
        }
      });
      resolve(res);
    });
  });
}
(async () => {
  let waiting = null, size = 0;
  await live((n) => { size = n; if (waiting) waiting(); });
  await new Promise((r) => setTimeout(r, 300));
  const times = [];
  for (let i = 0; i < runs; i++) {
    const arrived = new Promise((r) => { waiting = r; });
    const t0 = process.hrtime.bigint();
    fs.appendFileSync(log, line('W9B' + String.fromCharCode(65 + i % 26) + 'X', '1A WI', Date.now() - 1000, '20m CW'));
    await arrived;
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
    await new Promise((r) => setTimeout(r, 200));
  }
  times.sort((a, b) => a - b);
  const pages = [];
  for (let i = 0; i < 200; i++) pages.push(await live(() => {}));
  await new Promise((r) => setTimeout(r, 1000));
  const loadedMemory = memory();
  pages.forEach((p) => p.destroy());

  // A phone's worth of slow connections: each sends a byte of its head every 200 ms.
  const slow = [];
  for (let i = 0; i < 600; i++) {
    const socket = net.connect(port, '127.0.0.1', () => socket.write('GET / HTTP/1.1\r\n'));
    socket.on('error', () => {});
    slow.push(socket);
  }
  const trickle = setInterval(() => slow.forEach((s) => s.writable && s.write('X')), 200);
  await new Promise((r) => setTimeout(r, 500));
  const get = (path, headers = {}) => new Promise((resolve) => {
    const t0 = process.hrtime.bigint();
    http.get({ port, path, host: '127.0.0.1', headers }, (res) => {
      let bytes = 0;
      res.on('data', (chunk) => { bytes += chunk.length; });
      res.on('end', () => resolve({ ms: Number(process.hrtime.bigint() - t0) / 1e6, bytes }));
    });
  });
  const probes = [];
  for (let i = 0; i < runs; i++) {
    for (const path of ['/score.json', '/']) probes.push((await get(path)).ms);
    await new Promise((r) => setTimeout(r, 100));
  }
  clearInterval(trickle);
  slow.forEach((s) => s.destroy());
  probes.sort((a, b) => a - b);
  const ranges = await get('/', { Range: 'bytes=0-' + ',0-'.repeat(599) });
  const page = await get('/');
  console.log(`${times[(times.length - 1) >> 1].toFixed(0)}|${size}|${loadedMemory}|` +
    `${probes[(probes.length - 1) >> 1].toFixed(1)} ms, slowest ${probes[probes.length - 1].toFixed(1)} ms|` +
    `${ranges.bytes} bytes (the page alone: ${page.bytes})`);
  process.exit(0);
})();
JS
IFS='|' read -r latency size loaded slowloris ranges <"$work/result"
echo "quorvex-fd serve over $contacts contacts in 3 station folders, on $(nproc) cores:"
echo
echo "| measure | value |"
echo "|---|---:|"
awk -v s="$start" -v e="$ready" 'BEGIN { printf "| start to listening (first reading included) | %.0f ms |\n", (e - s) * 1000 }'
echo "| contact appended to new figures at a live page (median of $runs) | $latency ms |"
echo "| board event | $size bytes |"
echo "| memory, no page | $idle |"
echo "| memory, 200 live pages | $loaded |"
echo "| /score.json and / beside 600 slow connections (median of $((2 * runs))) | $slowloris |"
echo "| GET / with 600 overlapping ranges | $ranges |"
