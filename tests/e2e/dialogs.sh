#!/usr/bin/env bash
# The dialogs under a real X server, driven by keys as a keyboard user would: the title
# search finds a mixed-case title by its lower-case prefix and lights the lamp, Tab and
# Enter press "Löschen"; a game without tips shows the warning, then the tips window (every
# column title drawn, a cut tip whole in its tooltip), which Esc does not close and its
# close picture does; the info dialog's button takes
# Enter.
# Usage (under Xvfb): dialogs.sh <demo CD folder> <xshot>
set -uo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
XSHOT=$2
copy_cd "$1"
# A game of its own, written in mixed case, found only by its prefix, with both badges and no tips.
sqlite3 "$work/cd/spdex_d.cds" \
  "INSERT INTO records (TITEL, AUSGABE, WERTUNG, EXTRAS, ZUSATZCD) VALUES ('Zz Testspiel', 'Nr. 1999-09', 90, 'GA', 'Ja')"

start_window_manager || exit 1
start_program "$work/cd/spieldex" || exit 1

lamp_before=$(region_sum 19 328 154 40)
badges_before=$(region_sum 352 402 272 62)
lamp_lit() { [ "$(region_sum 19 328 154 40)" != "$lamp_before" ]; }
lamp_dark() { [ "$(region_sum 19 328 154 40)" = "$lamp_before" ]; }
badges_changed() { [ "$(region_sum 352 402 272 62)" != "$badges_before" ]; }
search_title="Spieldex: Suchen"

click_at 96 348 # Suchen
search=$(wait_for_window "$search_title")
if [ -z "$search" ]; then
  fail "the search dialog did not open"
else
  wait_for_focus "$search_title" QLineEdit
  type_text "zz"
  press Return
  window_shown "$search_title" && pass "Enter searched and left the dialog open" || fail "Enter closed the dialog"
  reported "page|Zz Testspiel" && pass "the lower-case prefix found the mixed-case title" \
    || fail "the search did not find 'Zz Testspiel'"
  press Escape
  wait_until_closed "$search_title" && pass "Esc closed the search dialog"
fi
# The dialog covers the lamp: it is looked at once the dialog has gone.
eventually lamp_lit && pass "the lamp on the search button is lit" || fail "the search button did not change"
eventually badges_changed && pass "the found game's badges show" || fail "no badges for the found game"

click_at 254 348 # Tipps: the found game has none
warning="Spieldex: Keine Tips gefunden"
if [ -n "$(wait_for_window "$warning")" ]; then
  pass "a game without tips shows the warning"
  confirm_box "$warning"
else
  fail "no warning for a game without tips"
fi
tips=$(wait_for_window "FormTips")
if [ -n "$tips" ]; then
  pass "the tips window opened after the warning"
  hint_title() { "$XSHOT" "$tips" --count 255 255 255 310 16 150 20; } # the last column's title, in white
  [ "$(hint_title)" -gt 20 ] && pass "the Hinweis title is drawn" || fail "the Hinweis title is blank"
  eval "$(xdotool getwindowgeometry --shell "$tips")"
  tooltip() { [ "$("$XSHOT" root --count 255 255 220 0 0 1024 768)" -gt 2000 ]; }
  mark
  xdotool mousemove $((X + 380)) $((Y + 44)) mousemove $((X + 384)) $((Y + 45)) # a cut tip
  await "shown|qtooltip_label" && eventually tooltip && pass "a cut tip shows whole in a tooltip" || fail "no tooltip over a cut tip"
  press Escape # in the grid, which has the focus
  mark
  xdotool mousemove $((X + 60)) $((Y + 340)) click 1 # on the window's own surface
  await "click|FormTips" || fail "the click on the tips window was not handled"
  press Escape
  window_shown "FormTips" && pass "Esc did not close the tips window" || fail "Esc closed the tips window"
  mark
  xdotool mousemove $((X + 383)) $((Y + 320)) click 1 # its close picture
  wait_until_closed "FormTips" && pass "the close picture closed the tips window"
else
  fail "the tips window did not open"
fi

click_at 96 348 # Suchen again: Tab to "Löschen", Enter presses it
search=$(wait_for_window "$search_title")
if [ -n "$search" ]; then
  press Tab Tab
  wait_for_focus "$search_title" "Löschen"
  press Return
  window_shown "$search_title" && pass "Enter on the focused Löschen left the dialog open" \
    || fail "Enter on Löschen closed the dialog"
  press Escape
  wait_until_closed "$search_title"
  eventually lamp_dark && pass "Enter on Löschen cleared the search: the lamp is off" \
    || fail "the lamp is still lit after Enter on Löschen"
else
  fail "the search dialog did not open again"
fi

info_title="Spieldex: Info"
click_at 254 392 # Info
if [ -n "$(wait_for_window "$info_title")" ]; then
  pass "the info dialog opened"
  press Tab # from the text to "Schließen"
  wait_for_focus "$info_title" "Schließen"
  press Return
  wait_until_closed "$info_title" && pass "Enter on the focused Schließen closed the info dialog"
else
  fail "the info dialog did not open"
fi
click_at 254 392 # Info, closed by Esc
if [ -n "$(wait_for_window "$info_title")" ]; then
  press Escape
  wait_until_closed "$info_title" && pass "Esc closed the info dialog"
else
  fail "the info dialog did not open a second time"
fi

end_with_beenden
finish
