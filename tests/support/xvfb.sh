#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, 1024 x 768, 24 bits, or the screen
# SPIELDEX_XVFB_SCREEN gives, such as 1600x1200x24) and ends with the command's exit status.
# The server picks a display number no other server holds, and this waits for it to be gone
# before it ends: a server still shutting down removes its socket and lock behind it, which
# would cut off the next test's server on the same number. Where tests start servers side by
# side, one may take a number whose last server is still going, and die of it: then another
# server is started, on the number that is free then.
# Usage: xvfb.sh COMMAND [ARGUMENT...]
set -u
work=$(mktemp -d)
server=
stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
}
trap 'stop_server; rm -rf "$work"' EXIT

# Starts a server and waits until it answers; false if it gave no number or died first.
start_server() {
  rm -f "$work/display"
  mkfifo "$work/display"
  # -noreset: the server would otherwise reset when its last client leaves (the check below
  # that it answers), and a client coming meanwhile, such as the test's window manager, is
  # turned away.
  Xvfb -displayfd 3 -screen 0 "${SPIELDEX_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  server=$!
  display=
  read -r -t 30 display <"$work/display" || true
  [ -n "$display" ] || { stop_server; return 1; }
  # The number is out once the server listens; the command starts once it answers.
  until xdpyinfo -display ":$display" >/dev/null 2>&1; do
    kill -0 "$server" 2>/dev/null || { stop_server; return 1; }
    sleep 0.05
  done
}

started=
for attempt in 1 2 3 4 5; do
  start_server && { started=1; break; }
  echo "note: X server $attempt did not come up: $(tail -n 2 "$work/xvfb.log" | tr '\n' ' ')" >&2
done
[ -n "$started" ] || { echo "no X server could be started" >&2; exit 1; }
status=0
DISPLAY=:$display "$@" || status=$?
stop_server
exit "$status"
