#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A print scheduler of the test's own, in a directory of its own: its
# configuration, spool, cache, state and logs all live there, and it listens
# only on the Unix socket DIR/cups.sock (hand it to clients as CUPS_SERVER).
#
#   private_cupsd.sh start DIR QUEUE PORT [OWNER]
#       starts it with the raw queue QUEUE, whose device is
#       socket://127.0.0.1:PORT, made the default destination; when the
#       process OWNER ends (a test killed before it could stop the
#       scheduler), the scheduler is stopped within a second
#   private_cupsd.sh stop DIR
#       stops it and waits for it to end
#
# start exits 77 with a message where the scheduler cannot run here (no cupsd,
# or it does not come up), 1 on any other failure. Every wait is bounded.
set -euo pipefail

usage="usage: $0 start DIR QUEUE PORT [OWNER] | stop DIR"
cmd="${1:?$usage}"
dir="${2:?$usage}"
sock="$dir/cups.sock"

skip() {
  echo "SKIP: $*" >&2
  [ -f "$dir/log/error_log" ] && tail -n 20 "$dir/log/error_log" >&2
  exit 77
}

# until_ok SECONDS COMMAND...: COMMAND every 100 ms until it succeeds.
until_ok() {
  local tries=$(($1 * 10))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
    tries=$((tries - 1))
  done
}

answers() { lpstat -r 2>/dev/null | grep -q "is running"; }

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid="$(cat "$dir/cupsd.pid")"
  rm -f "$dir/cupsd.pid"
  kill -TERM "$pid" 2>/dev/null || return 0
  kill -CONT "$pid" 2>/dev/null || true  # a test may have stopped it
  until_ok 10 sh -c "! kill -0 $pid" || kill -KILL "$pid" 2>/dev/null || true
}

start() {
  local queue="${3:?$usage}" port="${4:?$usage}" owner="${5:-}"
  local cupsd
  cupsd="$(command -v cupsd || true)"
  [ -n "$cupsd" ] || [ ! -x /usr/sbin/cupsd ] || cupsd=/usr/sbin/cupsd
  [ -n "$cupsd" ] || skip "cupsd is not installed (package cups)"
  command -v lpadmin >/dev/null 2>&1 || [ -x /usr/sbin/lpadmin ] || skip "lpadmin is not installed (package cups-client)"
  export PATH="$PATH:/usr/sbin"

  # The scheduler refuses to run its backends as root, and they must reach
  # the spool: as root they run as lp, which then needs a way into DIR.
  local user group
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp
    id lp >/dev/null 2>&1 || skip "there is no user lp for the scheduler's backends"
    chmod 0755 "$dir"
    if command -v runuser >/dev/null 2>&1 && ! runuser -u lp -- test -x "$dir"; then
      echo "FAIL: user lp cannot reach $dir: its parent directories need search permission" >&2
      exit 1
    fi
  else
    user="$(id -un)" group="$(id -gn)"
  fi
  mkdir -p "$dir/conf" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  chmod 0755 "$dir/conf" "$dir/cache" "$dir/state" "$dir/log"
  chmod 0710 "$dir/spool"
  chmod 1770 "$dir/spool/tmp"
  [ "$(id -u)" -ne 0 ] || chgrp "$group" "$dir/spool" "$dir/spool/tmp" "$dir/cache" "$dir/state"

  cat >"$dir/conf/cups-files.conf" <<CONF
User $user
Group $group
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
FileDevice No
CONF
  cat >"$dir/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  # lpstat and lpadmin read the client configuration from here too.
  echo "ServerName $sock" >"$dir/conf/client.conf"

  export CUPS_SERVER="$sock" CUPS_SERVERROOT="$dir/conf"
  "$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  local pid tries=150
  pid="$(cat "$dir/cupsd.pid")"
  until answers; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -eq 0 ]; then
      stop
      skip "the private cupsd did not start"
    fi
    sleep 0.1
    tries=$((tries - 1))
  done
  lpadmin -p "$queue" -v "socket://127.0.0.1:$port" -E
  lpadmin -d "$queue"
  if [ -n "$owner" ]; then
    (
      while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
      kill -TERM "$pid" 2>/dev/null || true
      kill -CONT "$pid" 2>/dev/null || true
    ) </dev/null >/dev/null 2>&1 &
  fi
}

case "$cmd" in
  start) start "$@" ;;
  stop) stop ;;
  *) echo "$usage" >&2; exit 1 ;;
esac
