#!/usr/bin/env bash
# Where there is no screen to show the program on, it says so: one German line on standard
# error, beginning "Spieldex kann nicht starten:", naming what is missing and what to do, and
# exit status 127; never the window framework's English words. Given the folder of a Qt
# offscreen platform plugin the program's Qt can load, it checks too that a program asked to
# draw off-screen (QT_QPA_PLATFORM=offscreen, as the tests run) is never refused.
# Usage: start_refusals.sh <program> [<platform plugin folder with offscreen>]
set -uo pipefail
source "$(dirname "$0")/refusal.sh"
program=$1
offscreen_plugins=${2:-}
[ -x "$program" ] || { echo "SKIPPED: no program $program: make cd lays out the CD's"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number no X server here holds.
number=4711
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done

failures=0
refused() { # name, expected words, then the environment the program runs in
  local name=$1 expected=$2
  shift 2
  local output code=0
  output=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
    timeout 60 "$program" 2>&1 >/dev/null) || code=$?
  check_refusal "$name" "$expected" "$code" "$output"
}
refused "a text console" "keine grafische Sitzung .*X11- oder XWayland-Sitzung"
refused "Wayland without XWayland" "kein XWayland .*XWayland ein" WAYLAND_DISPLAY=wayland-spieldex-none
refused "a display that cannot be reached" "„:$number“ (DISPLAY) ist nicht erreichbar" DISPLAY=:$number
refused "an unknown screen plugin asked for" "(QT_QPA_PLATFORM=keine) (.*).*ohne QT_QPA_PLATFORM" \
  DISPLAY=:$number QT_QPA_PLATFORM=keine

# Off-screen with no display at all: the first page is drawn (the program reports it).
if [ -n "$offscreen_plugins" ]; then
  mkfifo "$work/painted"
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    QT_QPA_PLATFORM_PLUGIN_PATH="$offscreen_plugins" SPIELDEX_FIRST_PAINT_FD=3 \
    "$program" 3>"$work/painted" 2>"$work/offscreen.log") &
  pid=$!
  if [ "$(timeout 120 head -c 1 "$work/painted" | wc -c)" = 1 ]; then
    echo "ok: off-screen without a display, the first page is drawn"
  else
    echo "FAIL: off-screen, no first page drawn: $(head -n 3 "$work/offscreen.log")"
    failures=$((failures + 1))
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
else
  echo "note: the program has no offscreen platform here; an off-screen start is not tried"
fi
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
