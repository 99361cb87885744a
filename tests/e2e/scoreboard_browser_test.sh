#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvex-fd serve in a real browser: Debian's chromium, headless, driven by
# playwright-core (from the npm registry at a pinned version, installed into
# a cache directory of the build tree, with the system Chromium). The server
# runs in a club folder with no LOG named; scoreboard/browser_check.js says
# what is checked. The screenshots stay in ARTEFACT_DIR.
# Skips (exit 77) where chromium, Node.js or npm is missing or the package
# cannot be installed (no network).
set -euo pipefail

bin="${1:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR ARTEFACT_DIR}"
cache="${2:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR ARTEFACT_DIR}"
artefacts="${3:?usage: $0 PATH_TO_QUORVEX_FD CACHE_DIR ARTEFACT_DIR}"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
mkdir -p "$cache" "$artefacts"
cache="$(cd "$cache" && pwd)"
artefacts="$(cd "$artefacts" && pwd)"
# The newest release whose engines allow Node.js 18, Debian 12's.
package=playwright-core@1.61.1
here="$(cd "$(dirname "$0")" && pwd)"

chromium="$(command -v chromium || true)"
[ -n "$chromium" ] || { echo "SKIP: chromium is not installed (Debian package chromium)"; exit 77; }
. "$here/npm_packages.sh"
qx_npm_packages "$cache" "$package"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/qx-scoreboard.XXXXXX")"
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
club="$scratch/FieldDay"
node "$here/scoreboard/club_folder.js" "$club"
# start [PORT]: the server in the club folder; its address is in $scratch/url.
start() {
  (cd "$club" && exec "$bin" serve --listen "127.0.0.1:${1:-0}" 2>"$scratch/serve.err") &
  server_pid=$!
  echo "$server_pid" >"$scratch/pid"
  for _ in $(seq 100); do
    url="$(sed -n 's/^quorvex-fd: the scoreboard is at \(http[^ ]*\) .*/\1/p' "$scratch/serve.err")"
    [ -n "$url" ] && { echo "$url" >"$scratch/url"; return 0; }
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: the scoreboard did not start:" >&2
  cat "$scratch/serve.err" >&2
  exit 1
}
start
url="$(cat "$scratch/url")"
port="${url##*:}"
port="${port%/}"
# What browser_check.js calls to stop the server and start it again on the same port.
cat >"$scratch/restart.sh" <<SH
set -eu
if [ "\$1" = stop ]; then
  kill "\$(cat "$scratch/pid")"
  while kill -0 "\$(cat "$scratch/pid")" 2>/dev/null; do sleep 0.05; done
else
  cd "$club"
  nohup "$bin" serve --listen 127.0.0.1:$port >/dev/null 2>"$scratch/serve2.err" &
  echo \$! >"$scratch/pid"
  for _ in \$(seq 100); do grep -q 'scoreboard is at' "$scratch/serve2.err" && exit 0; sleep 0.1; done
  exit 1
fi
SH

NODE_PATH="$cache/node_modules" node "$here/scoreboard/browser_check.js" "$url" "$club" \
  "$artefacts" "$chromium" "$scratch/restart.sh"
server_pid="$(cat "$scratch/pid")"
echo "screenshots: $artefacts/scoreboard-1920x1080.png, $artefacts/scoreboard-360px.png"
