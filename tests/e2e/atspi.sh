#!/usr/bin/env bash
# The CD's Linux program as a screen reader meets it, over AT-SPI, end to end: a session bus
# of the test's own, the accessibility bus (at-spi-bus-launcher) and the registry, and the
# program's tree read with pyatspi (atspi_tree.py), printed whole into the log.
#
#   names       the start without a session bus spawns nothing (libdbus would start
#               dbus-launch) and shows its page; with a bus but no screen reader the program
#               stays off the accessibility bus; with a screen reader it comes into the
#               registry as "Spieldex", with its window and the captions of its picture
#               buttons, the hidden ones not showing.
#   interfaces  with a screen reader, beside the names: the window a frame, the buttons as
#               push buttons that the press action presses, the hidden ones left out, the
#               page read as text in reading order against the game table, a new text once
#               "Nächstes Spiel" has been pressed (what the program's own accessibility
#               interfaces give).
#
# Where the CD's program (make cd), at-spi2-core, dbus or python3-pyatspi is missing it says
# so and ends with 77 (skipped). Under Xvfb (tests/support/xvfb.sh).
# Usage: atspi.sh names|interfaces <CD folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
group=$1
cd_folder=$(cd "$2" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
[ -x "$cd_folder/spieldex" ] && [ ! -d "$cd_folder/lib" ] || skip "the CD's Linux program is not built: make cd lays it out"
source "$here/../support/atspi_bus.sh"
missing=$(atspi_missing)
[ -z "$missing" ] || skip "$missing"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

source "$here/lib.sh"
reader() { /usr/bin/python3 "$here/atspi_tree.py" "$@"; }
work=$(mktemp -d)
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  stop_atspi_buses
  kill "${wm_pid:-}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A desktop's private folder, without a session bus in it until the test starts one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
cp -r "$cd_folder" "$work/cd"
program=$work/cd/spieldex

end_program() {
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
}

# ---- without a session bus ----
if [ "$group" = names ]; then
  (
    tracer=()
    strace -f -qq -o /dev/null true 2>/dev/null && tracer=(strace -f -qq -e trace=execve,execveat -o "$work/exec.log")
    start_program "${tracer[@]}" "$program" && pass "without a session bus the program shows its first page" \
      || fail "without a session bus the program showed no page"
    kill $(pgrep -P "$program_pid") "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    if [ ${#tracer[@]} -gt 0 ]; then
      # The launcher runs the program it unpacked in its own process; a program started
      # beside it (libdbus's dbus-launch) runs in another.
      own=$(awk 'NR == 1 {print $1}' "$work/exec.log")
      spawned=$(awk -v own="$own" '$1 != own && /exec/' "$work/exec.log")
      [ -n "$own" ] && [ -z "$spawned" ] && pass "it started no other program (no dbus-launch)" \
        || fail "it started another program: $(head -n 2 <<<"$spawned")"
    else
      echo "note: strace cannot trace here; what the start spawns is not checked"
    fi
    exit "$failures"
  )
  failures=$?
fi

# ---- a session bus of the test's own, and the accessibility bus on it ----
start_window_manager || exit 1
start_session_bus || { echo "FAIL: no session bus could be started"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$session_bus_address
start_accessibility_bus || { echo "FAIL: the accessibility bus did not start"; exit 1; }
# The processes connected to the accessibility bus.
on_a11y_bus() {
  local name
  dbus-send --bus="$a11y_address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames 2>/dev/null | sed -n 's/^ *string "\(:[0-9.]*\)"$/\1/p' | while read -r name; do
    dbus-send --bus="$a11y_address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}'
  done
}

# ---- a bus, but no screen reader ----
if [ "$group" = names ]; then
  screen_reader false
  start_program "$program" || { fail "with a session bus the program showed no page"; finish; }
  # One key handled after the page: the event loop has turned past the start's replies.
  focus_window "$SPIELDEX_TITLE" "$window" && send_key key ctrl
  grep -qx "$program_pid" <(on_a11y_bus) && fail "without a screen reader the program connected to the accessibility bus" \
    || pass "without a screen reader the program stays off the accessibility bus"
  reader absent "$program_pid" || fail "without a screen reader the program registered itself"
  end_program
fi

# ---- a screen reader's desktop ----
screen_reader true
start_program "$program" || { fail "with a screen reader the program showed no page"; finish; }
# The reader's report, tree and checks, also kept where SPIELDEX_ATSPI_LOG names a file.
SPIELDEX_ATSPI_GROUP=$group reader tree "$program_pid" "$work/cd/spdex_d.cds" | tee "${SPIELDEX_ATSPI_LOG:-/dev/null}" \
  || failures=$((failures + 1))
end_program
finish
