#!/usr/bin/env bash
# The Windows program under Wine walked through the reader's windows beside the Linux
# program on one copy of the demo CD, each step ending on a page whose pictures (screenshot,
# overall bar, badges) must be the same in both: the right arrow button, the table view
# sorted by a column's title and left for the first game of that order (Home), the title
# search, the tips window (or the box for a game without tips), and the info dialog, which
# ends with the registered owner set in Wine's registry and without those lines when none
# is set.
# Usage (under Xvfb): walk.sh <CD folder with both programs> <xshot> <wine-run.sh>
set -uo pipefail
source "$(dirname "$0")/lib.sh"

pictures() {
  settled eval 'echo "$(region_sum 16 16 320 240) $(region_sum 454 342 160 19) $(region_sum 547 402 77 62) $(region_sum 352 402 62 62)"'
}
# One line of pictures per step; what a step could not do is a line saying so. What the
# steps report on the way goes to standard error.
walk() {
  focus_window "$SPIELDEX_TITLE" "$window" >&2
  click_at 205 290 >&2 # the right arrow
  pictures
  press Home >&2 # the first game in title order
  pictures
  show_table_view >&2
  click_at 336 28 >&2 # the title of the Wertung column: sorted by it
  click_at 96 392 >&2 # Hauptansicht
  focus_window "$SPIELDEX_TITLE" "$window" >&2
  press Home >&2
  pictures
  click_at 96 348 >&2 # Suchen
  if [ -n "$(wait_for_window "Spieldex: Suchen")" ]; then
    {
      wait_for_focus "Spieldex: Suchen" QLineEdit
      type_text "zz"
      press Return Escape
      wait_until_closed "Spieldex: Suchen"
    } >&2
    pictures
  else
    echo "no search dialog"
  fi
  click_at 254 348 >&2 # Tipps
  local tips=shown closer
  confirm_box "Spieldex: Keine Tips gefunden" >&2
  closer=$(wait_for_window "FormTips")
  [ -n "$closer" ] || tips="not shown"
  echo "tips window $tips"
  if [ -n "$closer" ]; then
    press Escape >&2 # closes nothing
    eval "$(xdotool getwindowgeometry --shell "$closer")"
    mark
    xdotool mousemove $((X + 383)) $((Y + 320)) click 1
    wait_until_closed "FormTips" >&2
  fi
  click_at 175 436 >&2 # Beenden
}

# The end of the info dialog's text, taken with the dialog's text scrolled to its end.
info_end() {
  start_program "$wine_run" "$work/cd/spieldex.exe" >&2 || { echo "no window"; return; }
  click_at 254 392 >&2 # Info
  local info
  info=$(wait_for_window "Spieldex: Info")
  [ -n "$info" ] || { echo "no info dialog"; return; }
  press ctrl+End >&2
  settled "$XSHOT" "$info" --sum 0 0 380 260
  press Escape >&2
  wait_until_closed "Spieldex: Info" >&2
  click_at 175 436 >&2
  wait_for_exit
}

start_program "$work/cd/spieldex" || exit 1
linux=$(walk)
wait_for_exit; [ "$rc" = 0 ] || fail "the Linux program did not end: $rc"
start_program "$wine_run" "$work/cd/spieldex.exe" || exit 1
windows=$(walk)
wait_for_exit; [ "$rc" = 0 ] || fail "the Windows program did not end: $rc"

steps=("right arrow" "Home" "sorted by Wertung, then Home" "title search" "tips")
for i in 0 1 2 3 4; do
  l=$(sed -n "$((i + 1))p" <<<"$linux")
  w=$(sed -n "$((i + 1))p" <<<"$windows")
  if [ -n "$l" ] && [ "$l" = "$w" ]; then pass "${steps[$i]}: the same in both ($l)"; else fail "${steps[$i]}: linux [$l] windows [$w]"; fi
done
[ "$(sed -n 2p <<<"$linux")" != "$(sed -n 3p <<<"$linux")" ] \
  || fail "the first game by Wertung is the first by title: the sort was not seen"

# The registered owner, as Windows keeps it, for the info dialog.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
"$wine_run" reg delete "$key" /v RegisteredOwner /f >/dev/null 2>&1
without=$(info_end)
"$wine_run" reg add "$key" /v RegisteredOwner /d "Leserin Müller" /f >/dev/null 2>&1
with=$(info_end)
"$wine_run" reg delete "$key" /v RegisteredOwner /f >/dev/null 2>&1
if [[ "$without" =~ ^[0-9a-f]+$ ]] && [[ "$with" =~ ^[0-9a-f]+$ ]] && [ "$with" != "$without" ]; then
  pass "the info dialog ends with the registered owner from Wine's registry"
else
  fail "the info dialog's end: without owner [$without], with [$with]"
fi
finish
