#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, 1024 x 768, 24 bits) and ends with the
# command's exit status. The server picks a display number no other server holds, and this
# waits for it to be gone before it ends: a server still shutting down removes its socket
# and lock behind it, which would cut off the next test's server on the same number.
# Usage: xvfb.sh COMMAND [ARGUMENT...]
set -u
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
display=
read -r -t 30 display <"$work/display" || true
if [ -z "$display" ]; then
  echo "no X server: $(tail -n 3 "$work/xvfb.log")" >&2
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
  exit 1
fi
# The number is out once the server listens; the command starts once it answers.
for _ in $(seq 200); do
  xdpyinfo -display ":$display" >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! xdpyinfo -display ":$display" >/dev/null 2>&1; then
  echo "the X server on :$display does not answer: $(tail -n 3 "$work/xvfb.log")" >&2
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
  exit 1
fi
status=0
DISPLAY=:$display "$@" || status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit "$status"
