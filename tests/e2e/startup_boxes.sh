#!/usr/bin/env bash
# Start-up under a real X server: the two refusal boxes appear under their titles, no
# main window follows, and the program ends with 0 once the box is confirmed. The program
# is the CD's (make cd); where it is not built, the build's own.
# Usage (under Xvfb): startup_boxes.sh <CD folder> <the build's spieldex executable>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
program=$1/spieldex
if [ ! -x "$program" ]; then
  echo "note: the CD's Linux program is not built (make cd): the build's own program runs"
  program=$2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Starts the program, waits for its box titled $1, presses Enter on it, and checks the
# exit code and that no main window was ever shown.
expect_box() {
  local title=$1; shift
  new_event_log
  SPIELDEX_EVENT_LOG=$events "$@" &
  program_pid=$!
  if [ -z "$(wait_for_window "$title")" ]; then # no window manager: it gives the box the keyboard
    fail "no box titled '$title'"
    kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null
    return
  fi
  press Return
  wait_for_exit
  [ "$rc" = 0 ] || fail "exit code $rc after '$title'"
  grep -qx "shown|$SPIELDEX_TITLE" "$events" && fail "a main window opened behind '$title'"
  pass "'$title' shown, program ended with $rc"
}

# A program path of 256 characters.
long="$work/$(printf 'v%.0s' $(seq 1 100))/$(printf 'w%.0s' $(seq 1 100))"
mkdir -p "$long"
name_length=$((255 - ${#long}))
name=$(printf 's%.0s' $(seq 1 "$name_length"))
cp "$program" "$long/$name"
[ $(( ${#long} + 1 + ${#name} )) -eq 256 ] || { echo "test setup: path is not 256 characters"; exit 1; }
expect_box "Spieldex: Kommandozeile zu lang" "$long/$name"

# Edit mode without a game table to make writable.
mkdir -p "$work/ohne"
cp "$program" "$work/ohne/spieldex"
expect_box "Spieldex: Edit-Modus nicht ausführbar" "$work/ohne/spieldex" /e

finish
