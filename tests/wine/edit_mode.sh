#!/usr/bin/env bash
# Edit mode of the Windows program under Wine, beside the Linux program on one folder:
#  - an editor of either system keeps the other, and a second Windows editor, out: the second
#    is told the folder is taken and runs as a reader;
#  - the Windows editor's export, through Windows' own save dialog, is byte for byte the Linux
#    editor's, through Qt's;
#  - a file imported by the Windows editor, through Windows' own open dialog, is in the table
#    file once it ends, and the next Windows run shows it; the folder then holds no lock file,
#    and that reader's run changes nothing in it.
# Usage (under Xvfb): edit_mode.sh <CD folder with both programs> <xshot> <wine-run.sh>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
folder=$work/cd
table=$folder/spdex_d.cds
busy="Spieldex: Edit-Modus bereits aktiv"
linux=("$folder/spieldex")
windows=("$wine_run" "$folder/spieldex.exe")

# While the editor $1 runs, the program $2 in edit mode is told the folder is taken, goes
# on as a reader and ends; then the editor ends.
second_is_refused() {
  local first=$1 second=$2
  local -n first_command=$3 second_command=$4
  start_program "${first_command[@]}" /e || { fail "the $first editor did not start"; return; }
  local first_pid=$program_pid first_events=$events first_window=$window
  new_event_log
  local path=$events
  [[ "$(basename "${second_command[0]}")" == wine-run.sh ]] && path=Z:$events
  SPIELDEX_EVENT_LOG=$path "${second_command[@]}" /e &
  program_pid=$!
  if [ -n "$(wait_for_window "$busy")" ]; then
    pass "a $second editor is told that the $first one has the folder"
    mark
    confirm_box "$busy" || fail "the box did not go"
    if await "painted|$SPIELDEX_TITLE" && window=$(find_window "$SPIELDEX_TITLE" "$first_window") && [ -n "$window" ]; then
      pass "the $second program runs as a reader"
      click_at 175 436
    else
      fail "the $second program shows no window after the box"
    fi
  else
    fail "the $second editor was not refused while the $first one ran"
  fi
  wait_for_exit
  window=$first_window program_pid=$first_pid events=$first_events
  click_at 175 436
  wait_for_exit
  [ "$rc" = 0 ] || fail "the $first editor did not end: $rc"
}
second_is_refused Linux Windows linux windows
second_is_refused Windows Linux windows linux
second_is_refused Windows "second Windows" windows windows

# Exports the table from the editor $@ into the file $export.
export_from() {
  start_program "$@" /e || { fail "no editor: $*"; return; }
  show_table_view
  press_in_import_export "Datei exportieren" Tab Return && choose_file "Datei exportieren" "$export"
  wait_until_closed "Spieldex: Importieren/Exportieren" || fail "the export dialog stayed open"
  click_at 175 436
  wait_for_exit
}
# Which file dialog titled $1 the last program ran, by its reports: the system's or Qt's own.
dialog_kind() {
  if grep -qxF "system-dialog|$1" "$events"; then echo system
  elif grep -qxF "painted|$1" "$events"; then echo own
  else echo none; fi
}
export=$work/linux.txt
export_from "${linux[@]}"
[ "$(dialog_kind "Datei exportieren")" = own ] && pass "the Linux editor exports through Qt's own dialog" \
  || fail "the Linux editor's save dialog: $(dialog_kind "Datei exportieren")"
export=Z:$work/windows.txt
export_from "${windows[@]}"
[ "$(dialog_kind "Datei exportieren")" = system ] && pass "the Windows editor exports through Windows' own dialog" \
  || fail "the Windows editor's save dialog: $(dialog_kind "Datei exportieren")"
if [ -s "$work/linux.txt" ] && cmp -s "$work/linux.txt" "$work/windows.txt"; then
  pass "the Windows export is the Linux export, byte for byte ($(wc -c <"$work/linux.txt") bytes)"
else
  fail "the exports differ: $(cmp "$work/linux.txt" "$work/windows.txt" 2>&1)"
fi

# The Windows editor imports the file with its first title marked; the table file keeps it.
sed '2s/^/Importiert: /' "$work/linux.txt" >"$work/marked.txt"
title=$(sed -n '2p' "$work/marked.txt" | cut -f1 | iconv -f WINDOWS-1252 -t UTF-8)
start_program "${windows[@]}" /e || fail "no Windows editor for the import"
show_table_view
press_in_import_export "Spieldex: Warnung" alt+i
if confirm_box "Spieldex: Warnung"; then
  choose_file "Datei importieren" "Z:$work/marked.txt"
  wait_until_closed "Spieldex: Importieren/Exportieren" || fail "the import dialog stayed open"
  [ "$(dialog_kind "Datei importieren")" = system ] && pass "the Windows editor imports through Windows' own dialog" \
    || fail "the Windows editor's open dialog: $(dialog_kind "Datei importieren")"
else
  fail "no warning before the import"
fi
click_at 175 436
wait_for_exit
[ "$rc" = 0 ] || fail "the Windows editor did not end after the import: $rc"
stored=$(sqlite3 "$table" "SELECT count(*) FROM records WHERE TITEL = '${title//\'/\'\'}'")
[ "$stored" = 1 ] && pass "the table file holds the imported title \"$title\"" \
  || fail "the table file does not hold \"$title\" ($stored)"
[ ! -e "$folder/.spdex_edit.lock" ] && pass "no lock file is left" || fail "a lock file is left"
# Every name and every byte of the folder, to see that a reader's run writes nothing.
listing() { (cd "$folder" && find . | sort && find . -type f -exec md5sum {} + | sort); }
before=$(listing)
# In a reader's run just started: the table view and back, then the imported title looked
# up; prints the pictures of the first page and of the page the search found, and ends it.
pictures() {
  settled eval 'echo "$(region_sum 16 16 320 240) $(region_sum 454 342 160 19)"'
}
find_imported() {
  {
    show_table_view # reading only
    click_at 96 392
    focus_window "$SPIELDEX_TITLE" "$window"
  } >&2
  pictures
  click_at 96 348 >&2 # Suchen
  [ -n "$(wait_for_window "Spieldex: Suchen")" ] || { echo "no search dialog"; return; }
  {
    wait_for_focus "Spieldex: Suchen" QLineEdit
    type_text "Importiert"
    press Return Escape
    wait_until_closed "Spieldex: Suchen"
  } >&2
  pictures
  click_at 175 436 >&2
}
start_program "${windows[@]}" || fail "the Windows program does not start on the table it wrote"
on_windows=$(find_imported)
wait_for_exit
[ "$(listing)" = "$before" ] && pass "a reader's run leaves the folder as it was" \
  || fail "a reader's run changed the folder: $(diff <(echo "$before") <(listing) | head -n 4 | tr '\n' ' ')"
start_program "${linux[@]}" || fail "the Linux program does not start on the table Windows wrote"
on_linux=$(find_imported)
wait_for_exit
# Two lines each: the first page, then the one the search found, which must be another.
if [[ "$on_windows" =~ ^[0-9] ]] && [ "$on_windows" = "$on_linux" ] \
  && [ "$(sed -n 1p <<<"$on_linux")" != "$(sed -n 2p <<<"$on_linux")" ]; then
  pass "the next Windows run finds the imported title where the Linux program does"
else
  fail "the imported title after a restart: windows [$on_windows] linux [$on_linux]"
fi
finish
