# Shared pieces of the real-window tests: a window manager, the program, pointer and
# keyboard through the X server (XTest), pictures of the window. Source it under Xvfb.
#
# The tests wait for events, never for time to pass. Each program started here writes what
# changes in it to an event log of its own (SPIELDEX_EVENT_LOG, see src/widgets/EventReport.h):
# before each key or click a test waits there for the state it needs (the window drawn and
# holding the keyboard, the table view shown, the dialog's button focused), and after it for
# the key or click to have been handled. A time limit (SPIELDEX_WAIT_LIMIT, 120 seconds) only
# ends a wait for what never comes, so a slow machine makes the tests slower, not red.

failures=0
: "${SPIELDEX_TITLE:?the application title, from the build}"
wait_limit=${SPIELDEX_WAIT_LIMIT:-120}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  [ "$failures" -eq 0 ] && return 0
  [ -s "${events:-}" ] && echo "the program's last reports: $(grep -v '^\(shown\|hidden\)|\(Taste\|Image\)' "$events" | tail -n 25 | tr '\n' ' ')"
  echo "$failures check(s) failed"
  exit 1
}

# A copy of the CD folder $1 in $work/cd, so that nothing the test does reaches the build's
# own; the copy and the window manager go when the test ends. The program is the CD's own;
# where make cd has not built it, the build's own program (SPIELDEX_DEMO_DIR) takes its place,
# and the test says so.
copy_cd() {
  work=$(mktemp -d)
  trap 'kill "${wm_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
  cp -r "$1" "$work/cd"
  if [ ! -x "$work/cd/spieldex" ]; then
    local demo=${SPIELDEX_DEMO_DIR:-}
    [ -x "$demo/spieldex" ] || { echo "FAIL: no Linux program in $1, nor in the build's own folder '$demo'"; exit 1; }
    echo "note: the CD's Linux program is not built (make cd): the build's own program from $demo runs"
    cp -r "$demo/spieldex" "$demo/lib" "$demo/plugins" "$demo/qt.conf" "$work/cd/"
  fi
}

# A window manager, so that minimising and focus behave as on a desktop.
start_window_manager() {
  local log=${work:-/tmp}/openbox.log
  openbox --sm-disable >"$log" 2>&1 &
  wm_pid=$!
  # Asked until it answers: the manager announces itself on the root window when it runs.
  local deadline=$((SECONDS + wait_limit))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] \
      || { echo "the window manager did not start on $DISPLAY: $(tail -n 3 "$log" 2>/dev/null)" >&2; return 1; }
    sleep 0.05
  done
}

# ---- the program's event log ----

# Where the next program's log goes: one per start, $work/events.N.
starts=0
new_event_log() {
  starts=$((starts + 1))
  events=${work:-/tmp}/events.$starts
  : >"$events"
  events_mark=0
}

# From here on, waits look at what the program reports after this point.
mark() { events_mark=$(wc -l <"$events"); }

# Waits until the program has reported one of the lines $@ (exactly) since the mark; sets
# event to it. False if none came within the wait limit or the program ended.
await() {
  local line wanted fd reader found=1
  exec {fd}< <(exec timeout "$wait_limit" tail -n "+$((events_mark + 1))" --pid="${program_pid:-$$}" -f "$events" 2>/dev/null)
  reader=$!
  while IFS= read -r -u "$fd" line; do
    for wanted; do
      [ "$line" = "$wanted" ] && { found=0; event=$line; break 2; }
    done
  done
  kill "$reader" 2>/dev/null
  exec {fd}<&-
  return $found
}

# True when the program has reported the line $1 since the mark; waits for nothing.
reported() { tail -n "+$((events_mark + 1))" "$events" | grep -qxF -- "$1"; }

# True when the window titled $1 holds the program's keyboard, by its last report.
is_active() {
  [ "$(grep -xE "(in)?active\|$1" "$events" | tail -n 1)" = "active|$1" ]
}

# ---- starting and ending ----

# Starts the program ($@) in the background with an event log of its own and waits until
# its main window is drawn; sets program_pid and window. A program run through Wine
# (wine-run.sh first) is told the log's path as Windows names it.
start_program() {
  new_event_log
  local path=$events
  [[ "$(basename "$1")" == wine-run.sh ]] && path=Z:$events
  SPIELDEX_EVENT_LOG=$path "$@" &
  program_pid=$!
  if ! await "painted|$SPIELDEX_TITLE"; then
    echo "the main window was never drawn" >&2
    report_state
    return 1
  fi
  window=$(find_window "$SPIELDEX_TITLE")
  [ -n "$window" ] || { echo "the main window is drawn, but the X server shows none" >&2; report_state; return 1; }
}

# The X window of the current program titled exactly $1, once the X server shows it (a
# window the program has drawn is mapped; with a window manager that takes a moment). Of
# several with that title, the program's own; Wine's windows belong to its own processes,
# not to the one started: there the newest that is not one of the windows $2...
find_window() {
  local title=$1 found deadline=$((SECONDS + wait_limit))
  shift
  until found=$(window_titled "$title" "$@") && [ -n "$found" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 0
    sleep 0.1
  done
  echo "$found"
}

# One look at the X server for find_window. A search fails as a whole when a window it
# walks past goes away meanwhile (as windows come and go beside it): then nothing is found
# this time.
window_titled() {
  local title=$1 id candidates
  shift
  candidates=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null) || return 0
  for id in $candidates; do
    [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$program_pid" ] && { echo "$id"; return; }
  done
  for id in $candidates; do
    [[ " $* " == *" $id "* ]] || echo "$id"
  done | tail -n 1
}

# For the log of a window that never came: whether the program still runs and where each of
# its threads stands (the Linux program's; Wine's are Wine's), what it reported, which
# windows the X server has and whether the window manager runs.
report_state() {
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program (process $program_pid) still runs" >&2
    local pid
    for pid in $program_pid $(pgrep -P "$program_pid"); do
      # The CD's program runs from memory (memfd:...), so it is known by not being Wine.
      [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != *wine* ]] || continue
      command -v gdb >/dev/null && timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt 25' 2>/dev/null \
        | grep -E '^(Thread|#)' >&2
    done
  else
    local code=0
    wait "$program_pid" || code=$?
    echo "the program ended with exit code $code" >&2
  fi
  echo "its last reports: $(tail -n 8 "$events" | tr '\n' ' ')" >&2
  [ -z "${wm_pid:-}" ] || kill -0 "$wm_pid" 2>/dev/null || echo "the window manager has ended" >&2
  echo "windows on $DISPLAY:" >&2
  xdotool search --name '' 2>/dev/null | while read -r id; do
    echo "  $id '$(xdotool getwindowname "$id" 2>/dev/null)'$(xwininfo -id "$id" 2>/dev/null | grep -o 'IsViewable')"
  done | grep -v "''$" | head -n 20 >&2
}

# Waits for the program to end; sets rc to its exit code (or "hung"). Not to be called in
# $(...): a subshell cannot wait for the program, and bash then reports a made-up status.
wait_for_exit() {
  if timeout "$wait_limit" tail --pid="$program_pid" -f /dev/null; then
    rc=0
    wait "$program_pid" || rc=$?
  else
    kill -9 "$program_pid" 2>/dev/null
    rc=hung
  fi
}

# Ends the program with "Beenden" and checks that it ended with exit code 0.
end_with_beenden() {
  click_at 175 436
  wait_for_exit
  [ "$rc" = 0 ] && pass "Beenden ended the program with exit code 0" || fail "Beenden: exit code $rc"
}

# ---- pointer and keyboard ----

# Sets X and Y to the window's position on the screen.
window_position() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Clicks with the left button at a point of the window (client coordinates) and waits until
# the program has handled the click, with all it set off (a modal dialog opened by it runs on).
click_at() {
  local title
  title=$(xdotool getwindowname "$window")
  window_position
  mark
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  await "click|$title" || fail "the click at ($1, $2) was not handled"
}

# The name the program reports for a key that xdotool names $1 (a letter or sign typed as
# itself); of a combination (ctrl+a) the one let go last, the modifier.
key_name() {
  local key=${1%%+*}
  case ${key,,} in
    next) echo PgDown ;; prior) echo PgUp ;; escape) echo Esc ;; return) echo Return ;;
    ctrl) echo Control ;; alt) echo Alt ;; shift) echo Shift ;; " ") echo Space ;;
    ?) echo "${key^^}" ;;
    *) echo "${key^}" ;;
  esac
}

# The window that holds the program's keyboard, by its last report.
active_window() {
  # A window taking the keyboard is reported before the one that loses it.
  awk -F'|' '$1 == "active" { held[$2] = NR } $1 == "inactive" { delete held[$2] }
    END { for (w in held) if (held[w] > newest) { newest = held[w]; title = w } print title }' "$events"
}

# Sends one key ($@: xdotool's command and the key) and waits until the program has handled
# it, or has closed the window that had the keyboard (a box that Return closes goes before
# the key is let go, and the letting go goes with it). With -o TITLE first, the key opens
# the modal window TITLE, which then has the keyboard while the window below lets no key
# through: the new window drawn is the sign, or the system's own dialog asked for.
send_key() {
  local opens=
  [ "$1" = -o ] && { opens=$2; shift 2; }
  local name=$(key_name "${!#}") holder=$(active_window)
  mark
  xdotool "$@"
  await "key|$name" ${holder:+"hidden|$holder"} ${opens:+"painted|$opens" "system-dialog|$opens"} \
    || { fail "the key ${!#} was not handled (the X server's focus: '$(xdotool getwindowname "$(x_focus)" 2>/dev/null)'; the program's last reports: $(tail -n 4 "$events" | tr '\n' ' '))"; return 1; }
}

# Presses the keys $@ one after the other, each once the one before it has been handled.
press() {
  local key
  for key; do
    send_key key "$key" || return 1
  done
}

# Presses the keys $2... one after the other; the last one opens the modal window titled $1.
press_opening() {
  local title=$1
  shift
  [ $# -le 1 ] || press "${@:1:$#-1}" || return 1
  send_key -o "$title" key "${!#}"
}

# Types the text $1 and waits until all of it has been handled: a Ctrl pressed alone after
# it, which no widget acts on and no typed letter brings, is handled after the last letter.
type_text() {
  xdotool type --delay 20 "$1"
  send_key key ctrl || fail "typing '$1' was not handled"
}

# The X window that has the X server's keyboard focus.
x_focus() { xdotool getwindowfocus 2>/dev/null; }
x_focus_is() { [ "$(x_focus)" = "$1" ]; }

# Gives the keyboard to the window titled $1 (X window $2) and waits until the program has
# it there and the X server sends keys there too (a new window takes the focus from the
# program, the window manager may hand it on a moment later: keys sent between go to the
# window below, which a modal window blocks); a window that holds it already is left as it is.
focus_window() {
  mark
  if ! is_active "$1"; then
    xdotool windowfocus --sync "$2" 2>/dev/null
    await "active|$1" || { fail "the window '$1' did not take the keyboard"; return 1; }
  fi
  [ "$(x_focus)" = "$2" ] || xdotool windowfocus --sync "$2" 2>/dev/null
  eventually x_focus_is "$2" \
    || { fail "the X server keeps the keyboard from '$1' (at '$(xdotool getwindowname "$(x_focus)" 2>/dev/null)')"; return 1; }
}

# Waits for the window titled $1 to be shown by the program, drawn and holding the keyboard
# (the window manager gives it a new window; where it does not, it is given here); prints
# its X window id, nothing if it never came. The mark is where the action that opens it
# began.
wait_for_window() {
  local id
  drawn "$1" || await "painted|$1" || return 0
  id=$(find_window "$1")
  [ -n "$id" ] || return 0
  focus_window "$1" "$id" >&2 || return 0
  echo "$id"
}

# Waits for the keyboard focus in the window titled $1 to be on the widget $2 (a button by
# its text) since the mark, or at it already.
wait_for_focus() {
  reported "focus|$1|$2" || [ "$(grep "^focus|$1|" "$events" | tail -n 1)" = "focus|$1|$2" ] \
    || await "focus|$1|$2" || { fail "the focus in '$1' did not come to '$2'"; return 1; }
}

# True when the program has drawn the window titled $1 since it last showed it.
drawn() {
  awk -F'|' -v title="$1" '$2 == title && $1 == "shown" { shown = NR } $2 == title && $1 == "painted" { painted = NR }
    END { exit !(shown && painted > shown) }' "$events"
}

# True while the program shows the window titled $1, by its reports.
window_shown() {
  [ "$(grep -xE "(shown|hidden)\|$1" "$events" | tail -n 1)" = "shown|$1" ]
}
window_gone() { ! window_shown "$1"; }

# Waits for the program to hide the window titled $1 since the mark.
wait_until_closed() {
  window_gone "$1" || await "hidden|$1" || { fail "'$1' did not close"; return 1; }
}

# Presses Return in the message box titled $1 (shown since the mark), whose default button
# then acts, and waits for the box to go.
confirm_box() {
  local box
  box=$(wait_for_window "$1")
  [ -n "$box" ] || { fail "no box titled '$1'"; return 1; }
  mark
  press Return
  wait_until_closed "$1"
}

# Types the path $2 into the file dialog titled $1 (asked for since the mark) and confirms
# it: the program's own dialog, or the system's (Windows' common dialog under Wine).
choose_file() {
  local dialog
  reported "system-dialog|$1" || reported "painted|$1" || await "system-dialog|$1" "painted|$1" \
    || { fail "no dialog titled '$1'"; report_state; return 1; }
  if reported "system-dialog|$1"; then
    choose_in_system_dialog "$@"
    return
  fi
  dialog=$(wait_for_window "$1")
  [ -n "$dialog" ] || { fail "no dialog titled '$1'"; report_state; return 1; }
  wait_for_focus "$1" fileNameEdit || return 1
  press ctrl+a
  type_text "$2"
  press Return
}

# The system's file dialog titled $1 is Wine's window, which the program neither draws nor
# watches: found by its title, waited for until it is drawn and holds the X server's
# keyboard, where its file name field has the keys; the path $2 goes in as Windows writes it,
# and the program's report that the dialog has closed ends the wait.
choose_in_system_dialog() {
  local dialog
  dialog=$(find_window "$1")
  [ -n "$dialog" ] || { fail "Wine shows no dialog titled '$1'"; report_state; return 1; }
  eventually system_dialog_drawn "$dialog" || { fail "the dialog '$1' was never drawn"; return 1; }
  x_focus_is "$dialog" || xdotool windowfocus --sync "$dialog" 2>/dev/null
  eventually x_focus_is "$dialog" \
    || { fail "the X server keeps the keyboard from '$1' (at '$(xdotool getwindowname "$(x_focus)" 2>/dev/null)')"; return 1; }
  # The keys reach the dialog in the order sent: the name proposed selected (the field's
  # edit takes no Ctrl+A) and replaced by the path, then Return.
  xdotool key End shift+Home type --delay 20 "${2//\//\\}"
  xdotool key Return
  await "system-dialog-closed|$1" || { fail "the dialog '$1' did not take the path ${2//\//\\}"; return 1; }
}

# True once Wine has drawn its file dialog $1: the white of its folder tree and file list
# fills most of it, where an X window not yet drawn shows black or what lay below it.
system_dialog_drawn() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$("$XSHOT" "$1" --count 255 255 255 0 0 "$WIDTH" "$HEIGHT")" -gt $((WIDTH * HEIGHT / 2)) ]
}

# Opens the import/export dialog from the table view and presses the keys $2... in it, the
# last of which opens the window titled $1.
press_in_import_export() {
  local title="Spieldex: Importieren/Exportieren" dialog
  click_at 429 444 # Import/Export
  dialog=$(wait_for_window "$title")
  [ -n "$dialog" ] || { fail "the import/export dialog did not open"; report_state; return 1; }
  wait_for_focus "$title" Importieren || return 1
  press_opening "$@"
}

# Shows the table view and waits for its grid to have the keyboard.
show_table_view() {
  click_at 96 392 # Tabelle
  reported "focus|$SPIELDEX_TITLE|GridTabelle" || await "focus|$SPIELDEX_TITLE|GridTabelle" \
    || fail "Tabelle did not give the grid the keyboard"
}

# ---- pictures ----

# True once the program has drawn its window: a window not yet drawn shows the screen's
# black, a drawn page only a little of it.
window_drawn() {
  [ "$("$XSHOT" "$window" --count 0 0 0 0 0 640 480)" -lt 150000 ]
}

# How many pixels of colour R G B lie in the rectangle X Y W H of the window.
count_colour() {
  "$XSHOT" "$window" --count "$@"
}

# A checksum of the rectangle X Y W H of the window, to see whether it changed.
region_sum() {
  "$XSHOT" "$window" --sum "$@"
}

# Prints what the command $@ prints once it prints the same twice in a row: a picture the
# X server shows a moment after the program has drawn it.
settled() {
  local previous now deadline=$((SECONDS + wait_limit))
  now=$("$@")
  until [ "$now" = "${previous-}" ] || [ "$SECONDS" -ge "$deadline" ]; do
    previous=$now
    now=$("$@")
  done
  echo "$now"
}

# Runs the check $@ until it holds: for what the X server shows after the program has
# handled an event (a window's place, its picture), which follows a moment later. False if
# it never held within the wait limit.
eventually() {
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
