#!/usr/bin/env bash
# The program on a screen of more pixels (QT_SCALE_FACTOR=<scale>) under a real X server: its
# window holds 640 x 480 window pixels at that scale, and the page's texts, its skin's labels
# and its screenshot are drawn at the screen's pixels, not enlarged from a 640 x 480 picture.
# Usage (under Xvfb of at least 1280 x 960): high_dpi.sh <demo CD folder> <xshot> <scale> [<picture.png>]
# With a picture's name it keeps the window's picture there.
set -uo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
XSHOT=$2 scale=$3 keep=${4:-}
copy_cd "$1"
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }

start_window_manager || exit 1
QT_SCALE_FACTOR=$scale start_program "$work/cd/spieldex" || exit 1

want="$(scaled 640) $(scaled 480)"
size=$(settled "$XSHOT" "$window" --size 2>/dev/null)
[ "$size" = "$want" ] && pass "at $scale the window is $want screen pixels" \
  || fail "at $scale the window is $size screen pixels, not $want"

# Of the neighbouring screen pixels that an enlarged picture gives one window pixel's colour, the
# share that have it (Sharpness.h): all of them when enlarged, far fewer when drawn at the
# screen's pixels.
sharp() { # what, x y w h of the window at 1
  local share
  share=$(settled "$XSHOT" "$window" --enlarged "$scale" "$2" "$3" "$4" "$5" 2>/dev/null)
  if [ "$share" -ge 0 ] && [ "$share" -lt 90 ]; then
    pass "$1 drawn at the screen's pixels ($share % of pairs alike)"
  else
    fail "$1 looks enlarged ($share % of pairs alike)"
  fi
}
sharp "the title" 369 19 238 27
sharp "the facts" 465 51 148 84
sharp "the rating numbers" 489 232 27 104
sharp "the overall number" 435 374 30 24
sharp "the labels of the skin" 356 51 103 84
sharp "the buttons' captions" 19 328 312 84

[ -z "$keep" ] || "$XSHOT" "$window" "$keep" || fail "could not keep the window's picture in $keep"

click_at "$(scaled 175)" "$(scaled 436)" # Beenden
wait_for_exit
[ "$rc" = 0 ] && pass "Beenden ended the program with exit code 0" || fail "Beenden: exit code $rc"
finish
