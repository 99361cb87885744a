# SPDX-License-Identifier: GPL-3.0-or-later
# qx_random_port: sets QX_PORT to a random port from 20000 up to the first of
# the ports the system hands out for outgoing connections, which could take a
# daemon's port between the pick and its start, or while it is restarted.
# A variable, not printed: a command substitution's subshell may draw the
# same RANDOM each time. Source it.
qx_random_port() {
  local low=32768
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  [ "$low" -gt 21000 ] || low=60000
  QX_PORT=$((20000 + RANDOM % (low - 20000)))
}
