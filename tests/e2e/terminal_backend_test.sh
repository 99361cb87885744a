#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal backend on a real terminal, through the small demo program:
# what it shows, the keys and clicks it reads, sizes, signals, a crash, a lost
# terminal, and the terminal handed back every time.
. "$(dirname "$0")/lib.sh" "$1"

last() { qx_wait_for "last: $1"; }

# expect_styles ROW SEQUENCE...: the row, captured with its attributes, holds
# each of the terminal sequences.
expect_styles() {
  local row="$1" line sequence
  shift
  line="$(qx_screen -e | sed -n "$((row + 1))p")"
  for sequence in "$@"; do
    grep -qF -- "$sequence" <<<"$line" || qx_fail "row $row lacks $(cat -v <<<"$sequence"): $(cat -v <<<"$line")"
  done
}

# --- 80x25: the screen, code page 850 characters, colours, the cursor ---
qx_workdir
qx_start 25
qx_wait_for "Terminal backend demo"
qx_expect_row 1 "┌────────┐"
qx_expect_row 2 "│Grüße ñ │"
qx_expect_row 3 "└────────┘"
qx_expect_row 24 "bottom row"
[ "$(qx_pane '#{mouse_sgr_flag}')" = 1 ] || qx_fail "SGR mouse reports not switched on"
[ "$(qx_pane '#{alternate_on}')" = 1 ] || qx_fail "not on the alternate screen"
[ "$(qx_pane '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "20,6,1" ] ||
  qx_fail "cursor at $(qx_pane '#{cursor_x},#{cursor_y},#{cursor_flag}'), expected 20,6 shown"
# Bright white on blue; bright red behind bright white on row 7.
expect_styles 0 $'\e[97m' $'\e[44m'
expect_styles 7 $'\e[101m'

# --- keys and the mouse ---
qx_type a;            last "Char 'a'"
qx_keys Up;           last "Up"
qx_keys BTab;         last "Shift+Tab"
qx_keys DC;           last "Delete"
qx_keys NPage;        last "PgDn"
qx_keys F4;           last "F4"
qx_keys M-F4;         last "Alt+F4"
qx_keys F10;          last "F10"
qx_keys Enter;        last "Enter"
qx_keys BSpace;       last "Backspace"
qx_alt x;             last "Alt+x"
qx_escape;            last "Esc"
qx_type é;            last "Char 'é'"
qx_type €;            last "Refused"
qx_click 3 4;         last "Click 3,4"
qx_type b;            last "Char 'b'"

# --- too small, then large enough again ---
qx_resize 60 20
qx_wait_for_wrapped "Quorvex needs a terminal of at least 80x24; this one is 60x20."
qx_wait_gone "Terminal backend demo"
qx_resize 80 25
qx_wait_for "Terminal backend demo"
last "Resize 25x80"
qx_wait_for "size: 25x80"
qx_expect_row 24 "bottom row"

# --- Alt+E ends the program: exit code 0, the terminal as it was ---
qx_alt e
qx_expect_exit 0
qx_expect_terminal_restored
qx_wait_for "shell before the program"

# --- 80x24: rows 0-23 only ---
qx_workdir
qx_start 24
qx_wait_for "Terminal backend demo"
qx_expect_row 1 "┌────────┐"
qx_screen | grep -qF "bottom row" && qx_fail "row 24 drawn on a 24-row terminal"
[ "$(qx_screen | wc -l)" = 24 ] || qx_fail "the pane is not 24 rows"

# --- a terminating signal: Quit, once ---
kill -TERM "$(qx_pid)"
qx_expect_exit 3
qx_expect_terminal_restored

# --- 8 colours: bright text in bold, bright backgrounds on their base colour ---
qx_workdir
QX_TERM=xterm qx_start 25
qx_wait_for "Terminal backend demo"
expect_styles 0 $'\e[1m' $'\e[37m' $'\e[44m'
expect_styles 7 $'\e[1m' $'\e[41m'
qx_alt e
qx_expect_exit 0

# --- a crash hands the terminal back, then dies of the signal ---
qx_workdir
qx_start 25
qx_wait_for "Terminal backend demo"
qx_type '!'
qx_expect_exit 134
qx_expect_terminal_restored

# --- started too small: the notice at once ---
qx_workdir
qx_start 20 60
qx_wait_for_wrapped "this one is 60x20."
qx_resize 80 24
qx_wait_for "Terminal backend demo"
qx_alt e
qx_expect_exit 0

# --- the terminal goes away: the program ends, no busy loop ---
qx_workdir
qx_start 25
qx_wait_for "Terminal backend demo"
pid="$(qx_pid)"
qx_tmux kill-session -t "$QX_SESSION"
qx_wait_pid_gone "$pid"

qx_pass
