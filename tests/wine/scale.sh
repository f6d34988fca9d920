#!/usr/bin/env bash
# The Windows program under Wine at 120, 144 and 192 DPI (1.25, 1.5 and 2 times 96 DPI), set
# where Wine reads it (HKCU\Control Panel\Desktop, LogPixels): its window is 640 x 480 times
# the scale in screen pixels; the screenshot, the buttons and the badges stand at their places
# times the scale, as a picture taken at 96 DPI shows them; a click at "Beenden"'s scaled
# place ends it; and the page's texts are drawn at the screen's pixels, not a 640 x 480
# picture enlarged (scale_measure.py sharpness), as the table view's grid, which Qt draws, is
# by the same measure. With SPIELDEX_SCALE_PICTURES set, the window's pictures at each DPI
# are kept in that folder.
# Usage (under Xvfb with a screen of at least 1280 x 960):
#   scale.sh <CD folder with spieldex.exe> <xshot> <wine-run.sh>
set -uo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
cd_folder=$1 XSHOT=$2 wine_run=$3
measure=$(dirname "$0")/scale_measure.py
[ -f "$cd_folder/spieldex.exe" ] || { echo "SKIPPED: no spieldex.exe in $cd_folder: build it with make windows"; exit 77; }
[ -x /usr/lib/wine/wine64 ] || { echo "SKIPPED: Wine (wine64) is not installed"; exit 77; }

# A Wine prefix of this test's own, copied from the project's: the DPI set in its registry
# reaches no other test's programs.
work=$(mktemp -d)
cache=${SPIELDEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spieldex}
project_prefix=${WINEPREFIX:-$cache/wineprefix}
export WINEPREFIX=$work/prefix
[ -f "$project_prefix/system.reg" ] && cp -a "$project_prefix" "$WINEPREFIX"
cp -r "$cd_folder" "$work/cd"
start_window_manager || exit 1
trap '"$wine_run" --kill; kill "${wm_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT

# Wine reads the DPI when its programs start, so the prefix's programs end first.
set_dpi() {
  "$wine_run" --kill
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null \
    || fail "Wine's registry did not take LogPixels = $1"
  "$wine_run" --kill
}

# The boxes that are pictures (PageLayout.h), each with the page that shows it: the first
# game's screenshot, arrow, buttons; the next game's extra-CD badge, the last game's award.
places=(
  "first:screenshot:16 16 320 240"
  "first:left arrow:117 276 56 28"
  "first:\"Suchen\" button:19 328 154 40"
  "first:\"Beenden\" button:98 416 154 40"
  "first:minimise button:615 5 20 20"
  "next:extra-CD badge:352 402 62 62"
  "last:award badge:547 402 77 62"
)
# The page's texts: the facts' values, black on the white of their box and nothing else.
texts="462 51 152 84"
# The table view's grid.
grid="16 16 608 292"

# A picture of the window as $work/$1.png, once the X server shows what the program has drawn:
# after a key or click, something other than the picture before it.
window_sum() { region_sum 0 0 "$WIDTH" "$HEIGHT"; }
window_changed() { [ "$(window_sum)" != "$shown" ]; }
picture() {
  [ -z "${shown:-}" ] || eventually window_changed || fail "the window did not change for the picture $1"
  shown=$(settled window_sum)
  "$XSHOT" "$window" "$work/$1.png" || fail "no picture of the window ($1)"
}

# Starts the program at $1 DPI (scale $2), checks its window's size, takes pictures of the
# first game's page, the next one's and the last one's ($work/<dpi>-first.png, ...) and ends
# the program with a click at "Beenden".
run_at() {
  local dpi=$1 scale=$2 WINDOW X Y WIDTH HEIGHT SCREEN want shown=
  set_dpi "$dpi"
  start_program "$wine_run" "$work/cd/spieldex.exe" || { fail "$dpi DPI: the program did not start"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  want=$(python3 -c "from fractions import Fraction as F; s = F('$scale'); print(f'{640 * s} x {480 * s}')")
  if [ "$WIDTH x $HEIGHT" = "$want" ]; then
    pass "$dpi DPI: the window is $WIDTH x $HEIGHT screen pixels"
  else
    # Its places and pictures would be measured against the wrong scale.
    fail "$dpi DPI: the window is $WIDTH x $HEIGHT screen pixels, not $want"
    "$wine_run" --kill
    wait_for_exit
    return 1
  fi
  picture "$dpi-first"
  focus_window "$SPIELDEX_TITLE" "$window"
  press Right
  picture "$dpi-next"
  press End
  picture "$dpi-last"
  # The table view, whose grid Qt draws itself: at the screen's pixels wherever Qt scales.
  click_at "$(python3 -c "print(round(96 * $scale))")" "$(python3 -c "print(round(392 * $scale))")" # Tabelle
  reported "focus|$SPIELDEX_TITLE|GridTabelle" || await "focus|$SPIELDEX_TITLE|GridTabelle" \
    || fail "$dpi DPI: \"Tabelle\" did not show the table view"
  picture "$dpi-table"
  if [ -n "${SPIELDEX_SCALE_PICTURES:-}" ]; then
    mkdir -p "$SPIELDEX_SCALE_PICTURES"
    cp "$work/$dpi-first.png" "$SPIELDEX_SCALE_PICTURES/spieldex-${dpi}dpi.png"
    cp "$work/$dpi-last.png" "$SPIELDEX_SCALE_PICTURES/spieldex-${dpi}dpi-letztes-spiel.png"
  fi
  # "Beenden" at its place times the scale.
  click_at "$(python3 -c "print(round(175 * $scale))")" "$(python3 -c "print(round(436 * $scale))")"
  wait_for_exit
  [ "$rc" = 0 ] && pass "$dpi DPI: a click at \"Beenden\"'s scaled place ends the program" \
    || fail "$dpi DPI: the click at \"Beenden\"'s scaled place did not end the program: $rc"
}

run_at 96 1 || finish
# 192 DPI first: between whole scales the skin is its 2x drawing reduced, whose letters and
# shades fall a little differently from the 1x drawing's, so there the places are measured
# against the picture at 192 DPI averaged back to 1x pixels; at 192 against the 96 DPI one.
twice_shown=
for step in "192 2" "120 5/4" "144 3/2"; do
  read -r dpi scale <<<"$step"
  run_at "$dpi" "$scale" || continue
  [ "$dpi" = 192 ] && twice_shown=1
  for place in "${places[@]}"; do
    IFS=: read -r page name box <<<"$place"
    reference=$work/96-$page.png
    [ "$dpi" = 192 ] || [ -z "$twice_shown" ] || reference=$work/192-$page.png@2
    # shellcheck disable=SC2086 # the box's four numbers
    if said=$(python3 "$measure" place "$reference" "$work/$dpi-$page.png" "$scale" $box); then
      pass "$dpi DPI: the $name stands at its place times $scale ($said)"
    else
      fail "$dpi DPI: the $name is not at its place times $scale ($said)"
    fi
  done
  # The measure tells a drawing at the screen's pixels from an enlarged one: the grid passes.
  # shellcheck disable=SC2086
  if said=$(python3 "$measure" sharpness "$work/$dpi-table.png" "$scale" $grid); then
    pass "$dpi DPI: the table's grid, drawn by Qt, is sharp by the same measure ($said)"
  else
    fail "$dpi DPI: the table's grid, drawn by Qt, is not sharp by the measure ($said)"
  fi
  # shellcheck disable=SC2086
  if said=$(python3 "$measure" sharpness "$work/$dpi-first.png" "$scale" $texts); then
    pass "$dpi DPI: the page's texts are drawn at the screen's pixels ($said)"
  else
    fail "$dpi DPI: the page's texts are a 1x picture enlarged ($said)"
  fi
done
finish
