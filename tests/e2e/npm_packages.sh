#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# For the end-to-end scripts that run on Node.js: source it, then
#   qx_npm_packages CACHE_DIR NAME@VERSION...
# makes sure those exact versions are installed under CACHE_DIR/node_modules
# (from the npm registry, once; a test keeps a cache of its own, since npm
# install --no-save removes what it was not asked for). Exits 77 with a SKIP
# message where Node.js or npm is missing, the registry cannot be reached,
# or this Node.js is older than a package's "engines" field allows.
qx_npm_packages() {
  local cache="$1"
  shift
  local tool
  for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (Debian packages nodejs and npm)"
      exit 77
    fi
  done
  if qx_npm_installed "$cache" "$@"; then
    qx_npm_engines "$cache" "$@"
    return 0
  fi
  mkdir -p "$cache"
  if ! PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 timeout 180 npm install --prefix "$cache" --no-audit \
    --no-fund --no-save --loglevel=error --fetch-retries=1 --fetch-timeout=30000 "$@" \
    >"$cache/install.log" 2>&1 || ! qx_npm_installed "$cache" "$@"; then
    echo "SKIP: cannot install $* from the npm registry (see $cache/install.log)"
    exit 77
  fi
  qx_npm_engines "$cache" "$@"
}

# Exits 77 with a SKIP message naming the package whose engines.node (of the
# form ">=N" or ">=N.M...") this Node.js does not meet.
qx_npm_engines() {
  local cache="$1" package
  shift
  for package in "$@"; do
    local reason
    reason="$(node -e '
      const p = require(process.argv[1]);
      const wanted = ((p.engines || {}).node || "").match(/^>=\s*(\d+)(?:\.(\d+))?/);
      const [major, minor] = process.versions.node.split(".").map(Number);
      if (wanted && (major < +wanted[1] || (major == +wanted[1] && minor < +(wanted[2] || 0))))
        console.log(`${p.name} ${p.version} needs Node.js ${p.engines.node}, this is ${process.version}`);
    ' "$cache/node_modules/${package%@*}/package.json")" || reason="cannot read ${package%@*}'s package.json"
    if [ -n "$reason" ]; then
      echo "SKIP: $reason"
      exit 77
    fi
  done
}

qx_npm_installed() {
  local cache="$1" package
  shift
  for package in "$@"; do
    local name="${package%@*}" version="${package##*@}"
    node -e 'process.exit(require(process.argv[1]).version === process.argv[2] ? 0 : 1)' \
      "$cache/node_modules/$name/package.json" "$version" 2>/dev/null || return 1
  done
}
