# SPDX-License-Identifier: GPL-3.0-or-later
# A Syncthing cluster on loopback for the club tests: instances named a, b, c,
# each with a private home, free ports on 127.0.0.1, no discovery, no relays,
# no NAT traversal, static addresses, sharing one folder ("the club folder",
# $ST_ROOT/NAME/FieldDay) with the watcher on and a delay of 1 s. Source it
# after lib.sh; it skips (exit 77) where syncthing is missing.
#   st_cluster a b c     generates the homes and configurations, starts all
#   st_stop NAME         stops an instance (its laptop off the Wi-Fi)
#   st_start NAME        starts it again
#   st_club NAME         prints that instance's copy of the club folder
#   st_bare a b c        the instances alone, running, with no device and no
#                        folder: the README's set-up (st_readme) adds them
if ! command -v syncthing >/dev/null 2>&1; then
  echo "SKIP: syncthing is not installed (apt-get install syncthing)"
  exit 77
fi

ST_ROOT="$QX_TMP/syncthing"
declare -A ST_ID ST_PORT ST_GUI ST_PID

# A port on 127.0.0.1 that nothing listens on now, picked at random from
# 20000 to the start of the system's ephemeral ports (other tests run at the
# same time, and a connection's own end may take any ephemeral port between
# the pick and the start) and not handed out before here,
# in ST_FREE (not printed: a command substitution's subshell would forget
# the ports handed out).
ST_PORTS=" "
. "$(dirname "${BASH_SOURCE[0]}")/../support/random_port.sh"
st_free_port() {
  local port
  while :; do
    qx_random_port
    port="$QX_PORT"
    case "$ST_PORTS" in *" $port "*) continue ;; esac
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    ST_PORTS+="$port "
    ST_FREE="$port"
    return
  done
}

st_club() { echo "$ST_ROOT/$1/FieldDay"; }

# The folder is watched, as Syncthing's default; a rescan every 10 s stands
# behind the watcher: on a loaded machine a change it missed still arrives
# within the tests' waits.
st_config() {
  local name="$1" other
  shift
  {
    echo '<configuration version="36">'
    if [ "$#" -gt 0 ]; then
      echo "  <folder id=\"fieldday\" label=\"FieldDay\" path=\"$(st_club "$name")\" type=\"sendreceive\" rescanIntervalS=\"10\" fsWatcherEnabled=\"true\" fsWatcherDelayS=\"1\" ignorePerms=\"false\" autoNormalize=\"true\">"
      for other in "$@"; do echo "    <device id=\"${ST_ID[$other]}\"></device>"; done
      echo '    <minDiskFree unit="%">0</minDiskFree>'
      echo '  </folder>'
    fi
    for other in "$@"; do
      echo "  <device id=\"${ST_ID[$other]}\" name=\"$other\" compression=\"metadata\" introducer=\"false\">"
      echo "    <address>tcp://127.0.0.1:${ST_PORT[$other]}</address>"
      echo '  </device>'
    done
    echo '  <gui enabled="true" tls="false">'
    echo "    <address>127.0.0.1:${ST_GUI[$name]}</address>"
    echo "    <apikey>quorvex-test-$name</apikey>"
    echo '  </gui>'
    echo '  <options>'
    echo "    <listenAddress>tcp://127.0.0.1:${ST_PORT[$name]}</listenAddress>"
    echo '    <globalAnnounceEnabled>false</globalAnnounceEnabled>'
    echo '    <localAnnounceEnabled>false</localAnnounceEnabled>'
    echo '    <relaysEnabled>false</relaysEnabled>'
    echo '    <natEnabled>false</natEnabled>'
    echo '    <startBrowser>false</startBrowser>'
    echo '    <urAccepted>-1</urAccepted>'
    echo '    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>'
    echo '    <crashReportingEnabled>false</crashReportingEnabled>'
    echo '    <minHomeDiskFree unit="%">0</minHomeDiskFree>'
    echo '    <reconnectionIntervalS>1</reconnectionIntervalS>'
    echo '  </options>'
    echo '</configuration>'
  } >"$ST_ROOT/$name/home/config.xml"
}

st_start() {
  local name="$1"
  STNOUPGRADE=1 STNODEFAULTFOLDER=1 syncthing serve --home="$ST_ROOT/$name/home" --no-browser \
    --no-restart --logflags=0 >>"$ST_ROOT/$name/syncthing.log" 2>&1 &
  ST_PID[$name]=$!
}

st_stop() {
  local name="$1"
  kill "${ST_PID[$name]}" 2>/dev/null || true
  wait "${ST_PID[$name]}" 2>/dev/null || true
}

st_stop_all() {
  local name
  for name in "${!ST_PID[@]}"; do st_stop "$name"; done
}

# The instance's REST interface through its own command line (it reads the
# address and key from the home).
st_cli() { local name="$1"; shift; syncthing cli --home="$ST_ROOT/$name/home" "$@" 2>/dev/null; }
# Whether the instance answers.
st_up() { st_cli "$1" show system >/dev/null; }
# Whether NAME is connected to WANT other instances.
st_connected() {
  local got
  got="$(st_cli "$1" show connections | grep -c '"connected": true')" || true
  [ "$got" = "$2" ]
}

st_homes() {
  local name
  mkdir -p "$ST_ROOT"
  for name in "$@"; do
    mkdir -p "$ST_ROOT/$name/home"
    syncthing generate --home="$ST_ROOT/$name/home" --no-default-folder >/dev/null 2>&1 ||
      qx_fail "syncthing generate failed for $name"
    ST_ID[$name]="$(syncthing serve --home="$ST_ROOT/$name/home" --device-id 2>/dev/null)"
    st_free_port
    ST_PORT[$name]="$ST_FREE"
    st_free_port
    ST_GUI[$name]="$ST_FREE"
  done
}

st_start_all() {
  local name
  for name in "$@"; do st_start "$name"; done
  for name in "$@"; do
    qx_until 30 st_up "$name" || { cat "$ST_ROOT/$name/syncthing.log" >&2; qx_fail "syncthing $name did not start"; }
  done
}

st_bare() {
  local name
  st_homes "$@"
  for name in "$@"; do st_config "$name"; done
  st_start_all "$@"
}

# st_readme NAME BLOCK [VAR=VALUE...]: runs the README's set-up block BLOCK
# ("this laptop", "each other laptop", "up to date") as written, as the
# operator of laptop NAME: its home is NAME's folder (so ~/FieldDay is its
# club folder) and `syncthing cli` asks its own instance.
ST_README="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/README.md"
st_readme() {
  local name="$1" marker="$2" block
  shift 2
  block="$(awk -v m="<!-- set-up: $marker -->" '$0 == m { f = 1; next }
    f && /^```sh/ { g = 1; next } g && /^```/ { exit } g { print }' "$ST_README")"
  [ -n "$block" ] || qx_fail "README.md has no set-up block \"$marker\""
  (
    export HOME="$ST_ROOT/$name" "$@"
    syncthing() {
      if [ "$1" = cli ]; then
        shift
        command syncthing cli --home="$ST_ROOT/$name/home" "$@"
      else
        command syncthing "$@"
      fi
    }
    set -e
    eval "$block"
  )
}

st_cluster() {
  local name
  st_homes "$@"
  for name in "$@"; do mkdir -p "$(st_club "$name")/.stfolder"; done
  for name in "$@"; do st_config "$name" "$@"; done
  st_start_all "$@"
  for name in "$@"; do
    qx_until 60 st_connected "$name" $(($# - 1)) ||
      { cat "$ST_ROOT/$name/syncthing.log" >&2; qx_fail "syncthing $name did not connect to the others"; }
  done
}

# st_wait_file NAME PATH SECONDS [TEXT]: waits until PATH (inside the club
# folder) exists on NAME's copy, and holds TEXT when given.
st_has() { [ -f "$1" ] && { [ -z "${2:-}" ] || grep -qF -- "$2" "$1"; }; }
st_wait_file() {
  qx_until "$3" st_has "$(st_club "$1")/$2" "${4:-}" ||
    qx_fail "$2 did not reach $1 within $3 s"
}

# club_run SESSION DIR ARGS...: the program in DIR in a tmux session of its
# own; its exit code lands in $QX_TMP/SESSION.rc, its standard error in
# $QX_TMP/SESSION.err. QX_PREFIX goes before the program (faketime).
club_run() {
  local session="$1" dir="$2"
  shift 2
  rm -f "$QX_TMP/$session.rc"
  cat >"$QX_TMP/$session.run" <<RUN
cd '$dir' || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
${QX_PREFIX:-} '$QX_BIN' $* 2>'$QX_TMP/$session.err'
echo \$? >'$QX_TMP/$session.rc.tmp' && mv '$QX_TMP/$session.rc.tmp' '$QX_TMP/$session.rc'
exec sleep 600
RUN
  qx_tmux new-session -d -s "$session" -x 80 -y 25 "sh '$QX_TMP/$session.run'"
}

# st_club_cluster NAME...: a cluster of the laptops NAME..., each club folder
# with the .stignore of the README and a station folder named as its laptop.
st_club_cluster() {
  st_cluster "$@"
  local laptop
  for laptop in "$@"; do
    printf '(?d).quorvex.*.tmp-*\n' >"$(st_club "$laptop")/.stignore"
    mkdir -p "$(st_club "$laptop")/$laptop"
  done
}
