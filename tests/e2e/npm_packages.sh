#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# For the end-to-end scripts that run on Node.js: source it, then
#   qx_npm_packages CACHE_DIR NAME@VERSION...
# makes sure those exact versions are installed under CACHE_DIR/node_modules
# (from the npm registry, once; a test keeps a cache of its own, since npm
# install --no-save removes what it was not asked for). Exits 77 with a SKIP
# message where Node.js or npm is missing or the registry cannot be reached.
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
  qx_npm_installed "$cache" "$@" && return 0
  mkdir -p "$cache"
  if ! PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 timeout 180 npm install --prefix "$cache" --no-audit \
    --no-fund --no-save --loglevel=error --fetch-retries=1 --fetch-timeout=30000 "$@" \
    >"$cache/install.log" 2>&1 || ! qx_npm_installed "$cache" "$@"; then
    echo "SKIP: cannot install $* from the npm registry (see $cache/install.log)"
    exit 77
  fi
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
