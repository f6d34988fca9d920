#!/usr/bin/env bash
# Starts the build's own Spieldex on the demo CD's tables (in <build>/demo, the folder the
# build lays out for it). Without a display it runs under Xvfb instead, saves a picture of
# its window to <build>/demo.png once drawn, and ends it.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
echo "The demo CD, checked as the editors check a CD before it is pressed:"
"$build/bin/spdexcheck" "$build/cd" | tail -n 1 || true
cd "$build/demo"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./spieldex "$@"
fi

echo "No display found: running Spieldex under Xvfb."
export XSHOT="$build/bin/xshot" SHOT="$build/demo.png" TITLE=$(cat "$build/spieldex-title.txt")
rm -f "$SHOT"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  # The program writes a byte to this pipe once its first page is drawn and on the screen.
  painted=$(mktemp -u)
  mkfifo "$painted"
  trap "rm -f \"$painted\"" EXIT
  SPIELDEX_FIRST_PAINT_FD=3 ./spieldex "$@" 3>"$painted" &
  pid=$!
  if [ "$(timeout 60 head -c 1 "$painted" | wc -c)" != 1 ]; then
    echo "The window was not drawn." >&2
    kill "$pid" 2>/dev/null
    exit 1
  fi
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n 1)
  "$XSHOT" "$window" "$SHOT"
  kill -TERM "$pid"
  wait "$pid"
' spieldex "$@"
echo "Spieldex ran on the demo CD's tables in $build/demo and was ended; a screenshot of its window is in $SHOT."
