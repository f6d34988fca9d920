# Shared pieces of the real-window tests: a window manager, the program, pointer and
# keyboard through the X server (XTest), pictures of the window. Source it under Xvfb.

failures=0
: "${SPIELDEX_TITLE:?the application title, from the build}"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }

# A copy of the CD folder $1 in $work/cd, so that nothing the test does reaches the build's
# own; the copy and the window manager go when the test ends.
copy_cd() {
  work=$(mktemp -d)
  trap 'kill "${wm_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
  cp -r "$1" "$work/cd"
}

# A window manager, so that minimising and focus behave as on a desktop.
start_window_manager() {
  local log=${work:-/tmp}/openbox.log
  openbox --sm-disable >"$log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the window manager did not start on $DISPLAY: $(tail -n 3 "$log" 2>/dev/null)" >&2
  return 1
}

# Starts the program ($@) in the background and waits for its main window.
start_program() {
  "$@" &
  program_pid=$!
  # Asked again and again rather than with --sync: a search fails outright when some other
  # window goes away under it (a program ending just before).
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^$SPIELDEX_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "the main window did not appear" >&2; report_start "$1"; return 1; }
  eventually window_drawn || { echo "the main window was never drawn" >&2; report_start "$1"; return 1; }
}

# For the log of a start that showed no page: whether the program ($1) still runs and where
# each of its threads stands, and which windows the X server has.
report_start() {
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program (process $program_pid) still runs" >&2
    local pid
    for pid in $program_pid $(pgrep -P "$program_pid"); do
      [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$1")" ] || continue
      command -v gdb >/dev/null && timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt 25' 2>/dev/null \
        | grep -E '^(Thread|#)' >&2
    done
  else
    local code=0
    wait "$program_pid" || code=$?
    echo "the program ended with exit code $code" >&2
  fi
  echo "windows on $DISPLAY:" >&2
  xdotool search --name '' 2>/dev/null | while read -r id; do
    echo "  $id '$(xdotool getwindowname "$id" 2>/dev/null)'$(xwininfo -id "$id" 2>/dev/null | grep -o 'IsViewable')"
  done | grep -v "''$" | head -n 20 >&2
}

# True once the program has drawn its window: a window not yet drawn shows the screen's
# black, a drawn page only a little of it.
window_drawn() {
  [ "$("$XSHOT" "$window" --count 0 0 0 0 0 640 480)" -lt 150000 ]
}

# Sets X and Y to the window's position on the screen.
window_position() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Clicks with the left button at a point of the window (client coordinates). The program
# takes events in the order they come, so what follows waits for the click's effect, not
# for a time.
click_at() {
  window_position
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}

# How many pixels of colour R G B lie in the rectangle X Y W H of the window.
count_colour() {
  "$XSHOT" "$window" --count "$@"
}

# A checksum of the rectangle X Y W H of the window, to see whether it changed.
region_sum() {
  "$XSHOT" "$window" --sum "$@"
}

# Waits for a visible window whose title is exactly $1; prints its id (empty if none came).
wait_for_window() {
  timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Runs the check $@ until it holds, for ten seconds at the most: the program's state is
# waited for, not a fixed time. False if it never held.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# Gives the window $1 the keyboard, and waits until the X server has given it: the keys
# that follow come after the focus in the program's queue.
focus_window() {
  xdotool windowfocus --sync "$1"
  has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  eventually has_focus "$1"
}

# Presses Return in the message box titled $1, whose default button then acts. Under load
# a key can come before the box takes the keyboard and is lost: while the box is still
# there two seconds later, it is pressed again. False if the box never went.
confirm_box() {
  local box
  for _ in 1 2 3; do
    box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$box" ] || return 0
    focus_window "$box"
    xdotool key Return
    for _ in $(seq 10); do window_shown "$1" || return 0; sleep 0.2; done
  done
  return 1
}

# True while a visible window titled exactly $1 exists. A search can fail when some other
# window goes away under it, so a miss is asked again before it counts.
window_shown() {
  for _ in 1 2 3; do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

window_gone() { ! window_shown "$1"; }

# True while the window titled $1 stays for half a second. What must not happen leaves no
# state to wait for: the window is watched for a while instead.
stays() {
  for _ in $(seq 5); do window_shown "$1" || return 1; sleep 0.1; done
}

# Waits for the program to end; sets rc to its exit code (or "hung"). Not to be called in
# $(...): a subshell cannot wait for the program, and bash then reports a made-up status.
wait_for_exit() {
  if timeout 20 tail --pid="$program_pid" -f /dev/null; then
    rc=0
    wait "$program_pid" || rc=$?
  else
    kill -9 "$program_pid" 2>/dev/null
    rc=hung
  fi
}

# Types a path into the file dialog titled $1 and confirms it.
choose_file() {
  local dialog
  dialog=$(wait_for_window "$1")
  [ -n "$dialog" ] || { fail "no dialog titled '$1'"; return 1; }
  focus_window "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 10 "$2"
  xdotool key Return
}

# Opens the import/export dialog from the table view and presses the keys $@ in it.
press_in_import_export() {
  click_at 429 444 # Import/Export
  local dialog
  dialog=$(wait_for_window "Spieldex: Importieren/Exportieren")
  [ -n "$dialog" ] || { fail "the import/export dialog did not open"; return 1; }
  focus_window "$dialog"
  xdotool key "$@"
}

wait_until_closed() {
  for _ in $(seq 300); do window_shown "$1" || return 0; sleep 0.1; done
  return 1
}
