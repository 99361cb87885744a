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
# state can still be read. TERM is xterm-256color unless QX_TERM names another,
# the locale C.UTF-8 unless QX_LANG names another.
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
export TERM=${QX_TERM:-xterm-256color} LANG=${QX_LANG:-C.UTF-8} LC_ALL=${QX_LANG:-C.UTF-8}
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

# qx_start_report: starts the program (80x25), asks for the report with
# Alt+P and gives the call sign w1aw; the box that asks to confirm is shown.
qx_start_report() {
  qx_start 25
  qx_wait_for "Tevrin's Quorvex System"
  qx_alt p
  qx_wait_for "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:"
  qx_type "w1aw"
  qx_keys Enter
  qx_wait_for "YOU ARE ABOUT TO PRINT THE FIELD DAY REPORT."
  qx_wait_for "IS LOADED WITH PAPER."
}

# qx_start_scheduler PRIVATE_CUPSD LISTENER QUEUE PRINTED: a private CUPS
# scheduler (tests/support/private_cupsd.sh) with the raw queue QUEUE, whose
# printer is the listener program, which writes the job it receives to
# PRINTED; CUPS_SERVER points at it. Exits 77 where it cannot run here; the
# scheduler and the listener stop when the script ends.
qx_start_scheduler() {
  QX_CUPSD="$1"
  # As root the scheduler's backends run as lp, who must reach its directory.
  chmod 0711 "$QX_TMP"
  QX_SCHEDULER="$QX_TMP/scheduler"
  mkdir "$QX_SCHEDULER"
  "$2" "$QX_TMP/port" "$4" 60 &
  QX_LISTENER_PID=$!
  trap qx_stop_scheduler EXIT
  qx_until 5 test -s "$QX_TMP/port" || qx_fail "the listener did not start"
  local status=0
  bash "$QX_CUPSD" start "$QX_SCHEDULER" "$3" "$(cat "$QX_TMP/port")" $$ || status=$?
  [ "$status" -ne 77 ] || exit 77
  [ "$status" -eq 0 ] || qx_fail "the private scheduler did not start"
  export CUPS_SERVER="$QX_SCHEDULER/cups.sock"
}
qx_stop_scheduler() {
  bash "$QX_CUPSD" stop "$QX_SCHEDULER" || true
  kill "$QX_LISTENER_PID" 2>/dev/null || true
  qx_cleanup
}

# qx_stall PID: stops the terminal's reader (the session's tmux server, as a
# frozen ssh link stops) and has program PID draw whole frames (a SIGWINCH
# repaints all) until its frames no longer go out: what it writes then is the
# signal handler's one wake-up byte per signal. qx_resume_terminal lets the
# reader go on; the EXIT trap of a test that stalls must call it.
QX_STALLED_SERVER=""
qx_resume_terminal() {
  [ -z "$QX_STALLED_SERVER" ] || kill -CONT "$QX_STALLED_SERVER" 2>/dev/null || true
  QX_STALLED_SERVER=""
}
qx_written() { awk '/^wchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null; }
qx_stall() {
  local pid="$1" before
  [ -r /proc/self/io ] || { echo "SKIP: no /proc/PID/io to see what a process writes"; exit 77; }
  QX_STALLED_SERVER="$(qx_pane '#{pid}')"
  kill -STOP "$QX_STALLED_SERVER"
  for _ in $(seq 400); do
    before="$(qx_written "$pid")"
    kill -WINCH "$pid"
    sleep 0.02
    if [ $(($(qx_written "$pid") - before)) -lt 16 ]; then
      before="$(qx_written "$pid")"
      kill -WINCH "$pid"
      sleep 0.2
      [ $(($(qx_written "$pid") - before)) -lt 16 ] && return 0
    fi
  done
  qx_resume_terminal
  qx_fail "the terminal never filled up"
}

# qx_record CALL EXCHANGE [first]: a contact on the current session; the
# first one of a run picks 20m CW from the list, the others keep it.
qx_record() {
  local hint='Press the "Enter" key'
  qx_type "$1"
  qx_keys Enter
  qx_type "$2"
  qx_keys Enter
  qx_wait_for "$hint"
  if [ "${3:-}" = first ]; then
    qx_keys Space
    for _ in $(seq 18); do qx_keys Down; done
  fi
  qx_keys Enter
  qx_wait_gone "$hint"
  qx_type "y"
  qx_keys Enter
}
# qx_clear_call N: empties the call box of N characters (the cursor is at its
# end after typing).
qx_clear_call() { for _ in $(seq "$1"); do qx_keys BSpace; done; }

qx_pass() { echo "PASS: $(basename "$0")"; }
