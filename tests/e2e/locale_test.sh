#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen in a locale that is not UTF-8 (LANG=C, as on a Linux console):
# not one byte of UTF-8 reaches the terminal; the boxes are drawn with the
# terminal's line-drawing set (xterm and the Linux console), a letter with an
# accent shows without it; and under UTF-8 the same screen has its box
# characters.
. "$(dirname "$0")/lib.sh" "$1"

# no_utf8: the pane shows no byte above 127.
no_utf8() { ! qx_screen | LC_ALL=C grep -q '[^[:print:][:space:]]'; }

for type in xterm linux; do
  qx_workdir
  QX_LANG=C QX_TERM=$type qx_start 25
  qx_wait_for "Tevrin's Quorvex System"
  qx_type "Fé"
  qx_wait_for "xFe"
  no_utf8 || qx_fail "$type, LANG=C: bytes above 127 on the screen: $(qx_screen | LC_ALL=C grep -n "[^[:print:][:space:]]" | head -3)"
  # The entry boxes' frames are cells of the line-drawing set (SO ... SI in the capture).
  qx_screen -e | grep -q $'\x0elqqqqqqqqqk' ||
    qx_fail "$type, LANG=C: the frames are not drawn with the line-drawing set: $(qx_screen -e | sed -n 5p | cat -v)"
  qx_alt e
  qx_expect_exit 0
  qx_expect_terminal_restored
done

qx_workdir
qx_start 25
qx_wait_for "Tevrin's Quorvex System"
qx_wait_for "┌─────────┐┌────────┐"
qx_alt e
qx_expect_exit 0
qx_pass
