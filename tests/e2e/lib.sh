# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end scripts: a program runs in a detached tmux
# session of its own (private server, TERM=xterm-256color, C.UTF-8), keys are
# sent to it and its screen is read back. Source it from a script that was
# given the program's path as $1:
#   . "$(dirname "$0")/lib.sh" "$1"
# The working directory, the tmux server and the program are cleaned up on exit.
set -euo pipefail

QX_BIN="${1:?usage: $0 PATH_TO_PROGRAM}"
QX_SESSION=qx
QX_DIR=""
QX_TMP=""

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
[ -x "$QX_BIN" ] || { echo "FAIL: no program at $QX_BIN" >&2; exit 1; }
QX_BIN="$(cd "$(dirname "$QX_BIN")" && pwd)/$(basename "$QX_BIN")"

QX_TMP="$(mktemp -d "${TMPDIR:-/tmp}/qx-e2e.XXXXXX")"
cat >"$QX_TMP/tmux.conf" <<'EOF'
set -g default-terminal xterm-256color
set -g status off
set -g remain-on-exit on
set -g history-limit 0
EOF

qx_tmux() { tmux -S "$QX_TMP/tmux.sock" -f "$QX_TMP/tmux.conf" "$@"; }

qx_cleanup() {
  qx_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$QX_TMP"
}
trap qx_cleanup EXIT

# Makes an empty working directory for the next run; prints nothing. Files a
# test wants there can be put into "$QX_DIR" before qx_start.
qx_workdir() {
  QX_DIR="$(mktemp -d "$QX_TMP/run.XXXXXX")"
}

# qx_start ROWS [COLS]: starts the program in $QX_DIR in a new session. The
# wrapper records the tty settings before and after, the program's pid and
# its exit code (last, in .rc), then keeps the pane alive so the terminal's
# state can still be read. TERM is xterm-256color unless QX_TERM names another.
# The program's arguments are those of the last qx_args (none at first).
QX_ARGS=""
# qx_args ARG...: the arguments of the runs started from now on.
qx_args() {
  local arg
  QX_ARGS=""
  for arg in "$@"; do QX_ARGS+=" '${arg//\'/\'\\\'\'}'"; done
}

qx_start() {
  local rows="$1" cols="${2:-80}"
  [ -n "$QX_DIR" ] || qx_workdir
  qx_tmux kill-session -t "$QX_SESSION" >/dev/null 2>&1 || true
  rm -f "$QX_DIR/.rc" "$QX_DIR/.pid" "$QX_DIR/.stty-before" "$QX_DIR/.stty-after"
  cat >"$QX_DIR/.run" <<EOF
cd '$QX_DIR' || exit 1
export TERM=${QX_TERM:-xterm-256color} LANG=C.UTF-8 LC_ALL=C.UTF-8
stty -g >.stty-before
echo 'shell before the program'
sh -c 'echo \$\$ >.pid; exec "\$0" "\$@"' '$QX_BIN'$QX_ARGS
rc=\$?
stty -g >.stty-after
echo \$rc >.rc.tmp && mv .rc.tmp .rc
exec sleep 600
EOF
  qx_tmux new-session -d -s "$QX_SESSION" -x "$cols" -y "$rows" "sh '$QX_DIR/.run'"
}

qx_keys() { qx_tmux send-keys -t "$QX_SESSION" "$@"; }
# Types text as it stands (no key names).
qx_type() { qx_tmux send-keys -t "$QX_SESSION" -l "$1"; }
# Alt+letter, sent as ESC and the letter in one write.
qx_alt() { qx_tmux send-keys -t "$QX_SESSION" "M-$1"; }
# A lone Escape: nothing may follow within the program's escape delay.
qx_escape() {
  qx_tmux send-keys -t "$QX_SESSION" Escape
  sleep 0.2
}
# Bytes given in hexadecimal, written to the program as they are.
qx_bytes() { qx_tmux send-keys -t "$QX_SESSION" -H "$@"; }
# A left click at 0-based screen ROW, COL, as an SGR mouse report.
qx_click() {
  # shellcheck disable=SC2046
  qx_bytes $(printf '\033[<0;%d;%dM' $(($2 + 1)) $(($1 + 1)) | od -An -tx1)
}

qx_resize() { qx_tmux resize-window -t "$QX_SESSION" -x "$1" -y "$2"; }

# The screen as text; with -e, with colour and attribute sequences.
qx_screen() { qx_tmux capture-pane -p -t "$QX_SESSION" "$@"; }
# Screen row N (0-based) as text.
qx_row() { qx_screen | sed -n "$(($1 + 1))p"; }
# A format of the pane (#{alternate_on}, #{cursor_flag}, #{mouse_sgr_flag}...).
qx_pane() { qx_tmux display-message -p -t "$QX_SESSION" "$1"; }
qx_pid() { cat "$QX_DIR/.pid"; }

qx_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  qx_screen >&2 2>/dev/null || echo "(no screen)" >&2
  echo "----------------" >&2
  exit 1
}

# qx_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# status 1 when the time runs out first.
qx_until() {
  local tries=$(($1 * 20))
  shift
  until "$@"; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
    tries=$((tries - 1))
  done
}

qx_shows() { qx_screen 2>/dev/null | grep -qF -- "$1"; }
qx_hides() { ! qx_shows "$1"; }
# Lines joined and spaces squeezed, for a text broken over rows at its spaces.
qx_shows_wrapped() { qx_screen 2>/dev/null | tr -s ' \n' '  ' | grep -qF -- "$1"; }

# qx_wait_for TEXT [SECONDS]: waits until TEXT (a fixed string) is on screen.
qx_wait_for() { qx_until "${2:-5}" qx_shows "$1" || qx_fail "\"$1\" did not appear within ${2:-5}s"; }
qx_wait_for_wrapped() {
  qx_until "${2:-5}" qx_shows_wrapped "$1" || qx_fail "\"$1\" did not appear within ${2:-5}s"
}
# qx_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on screen.
qx_wait_gone() { qx_until "${2:-5}" qx_hides "$1" || qx_fail "\"$1\" was still on screen after ${2:-5}s"; }

# qx_expect_row N TEXT: screen row N holds TEXT (a fixed string).
qx_expect_row() {
  qx_row "$1" | grep -qF -- "$2" || qx_fail "row $1 does not hold \"$2\": \"$(qx_row "$1")\""
}

# qx_wait_exit [SECONDS]: waits for the program to end and prints its exit code.
qx_wait_exit() {
  qx_until "${1:-5}" test -f "$QX_DIR/.rc" || qx_fail "the program did not end within ${1:-5}s"
  cat "$QX_DIR/.rc"
}

# qx_expect_exit CODE [SECONDS]
qx_expect_exit() {
  local rc
  rc="$(qx_wait_exit "${2:-5}")"
  [ "$rc" = "$1" ] || qx_fail "exit code $rc, expected $1"
}

# The terminal was handed back as it was found: same tty settings, normal
# screen, cursor shown, no mouse reports.
qx_expect_terminal_restored() {
  cmp -s "$QX_DIR/.stty-before" "$QX_DIR/.stty-after" ||
    qx_fail "tty settings not restored: $(cat "$QX_DIR/.stty-before") became $(cat "$QX_DIR/.stty-after")"
  [ "$(qx_pane '#{alternate_on}')" = 0 ] || qx_fail "still on the alternate screen"
  [ "$(qx_pane '#{cursor_flag}')" = 1 ] || qx_fail "cursor left hidden"
  [ "$(qx_pane '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}')" = 000 ] || qx_fail "mouse reports left on"
}

qx_gone() { ! kill -0 "$1" 2>/dev/null; }
# qx_wait_pid_gone PID [SECONDS]
qx_wait_pid_gone() { qx_until "${2:-5}" qx_gone "$1" || qx_fail "process $1 still running after ${2:-5}s"; }

qx_pass() { echo "PASS: $(basename "$0")"; }
