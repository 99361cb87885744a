#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure the Debian packages needed to build (and, with "test", to test)
# are installed: installs them as root, otherwise prints the apt-get line.
set -euo pipefail
# quorvex-fd: CLI11, toml++, the date/tz library, and the time-zone database
# it reads at run time (a fresh Debian image may lack tzdata).
build_pkgs=(cmake ninja-build g++ pkg-config libncurses-dev libcli11-dev libtomlplusplus-dev libhowardhinnant-date-dev tzdata libcups2-dev)
build_pkgs+=(libhamlib-dev)  # the radio's band and mode, through Hamlib
build_pkgs+=(libasound2-dev)  # the voice messages, played through ALSA
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev man-db groff-base dpkg-dev locales clang-format git lintian file cups)
test_pkgs+=(wsjtx)  # udp_daemon, WSJT-X's own reader of its datagrams, for the WSJT-X tests
# The ADIF and Cabrillo reader test runs on Node.js; a Node.js that brings its own npm
# (as NodeSource's does) must not get Debian's npm on top.
test_pkgs+=(nodejs)
test_pkgs+=(libhamlib-utils)  # the radio tests: rigctld with Hamlib's dummy radio, set with rigctl
test_pkgs+=(cwdaemon)  # the keyer test: cwdaemon with its null keying device and no sound
test_pkgs+=(strace)  # the peer-links test: the program's opens, seen from outside
# The WSJT-X sender and the stalled terminal's reader are scripts (other packages pull
# these in today; named so a test never skips for them).
test_pkgs+=(python3 perl)
command -v npm >/dev/null 2>&1 || test_pkgs+=(npm)
# The log-fault test mounts a FUSE file system of its own that fails calls on demand.
test_pkgs+=(fuse3 libfuse3-dev)
# quorvex-fd serve: its HTTP server, and the browser its page is tested in.
build_pkgs+=(libcpp-httplib-dev)
test_pkgs+=(chromium)  # the scoreboard's browser test (headless, through playwright-core)
test_pkgs+=(syncthing faketime)  # the club tests: a Syncthing cluster on loopback, a laptop clock two hours ahead
test_pkgs+=(curl)  # the club tests ask Syncthing whether the folder is up to date, as the README does
pkgs=("${build_pkgs[@]}")
[ "${1:-}" = test ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  # A minimal Debian has no sudo: then the line is for root.
  if command -v sudo >/dev/null 2>&1; then
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
  else
    echo "Missing packages. Run as root (su -):" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
  fi
  exit 1
fi
