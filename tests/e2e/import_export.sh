#!/usr/bin/env bash
# Import and export under a real X server, in edit mode: the demo table exported to a TAB
# text file through the real file dialog (its button reached with Tab and pressed with
# Enter), one title marked in the file, the file imported
# back, the program ended; the table file then holds the same rows as before but for the
# marked title.
# Usage (under Xvfb): import_export.sh <demo CD folder> <xshot>
set -uo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
XSHOT=$2
copy_cd "$1"
table="$work/cd/spdex_d.cds"
text="$work/sicherung.txt"
rows() { sqlite3 -list "$table" 'SELECT * FROM records ORDER BY rowid'; } # Null and empty print alike
rows > "$work/before.txt"

start_window_manager || exit 1
start_program "$work/cd/spieldex" /e || exit 1
show_table_view
ie="Spieldex: Importieren/Exportieren"

press_in_import_export "Datei exportieren" Tab Return && choose_file "Datei exportieren" "$text" # Enter on the focused "Exportieren"
wait_until_closed "$ie" && [ -s "$text" ] \
  && pass "exported $(($(wc -l < "$text") - 1)) records" || fail "the export did not end with a file"

sed -i '2s/^/Importiert: /' "$text" # proof that the rows come back from the file

press_in_import_export "Spieldex: Warnung" alt+i
if confirm_box "Spieldex: Warnung"; then # OK is the default
  choose_file "Datei importieren" "$text"
  wait_until_closed "$ie" && pass "imported the file back"
else
  fail "no warning before the import"
fi

end_with_beenden
rows > "$work/after.txt"
[ "$(grep -c '^Importiert: ' "$work/after.txt")" = 1 ] && pass "the marked title came from the file" \
  || fail "the marked title is not in the table"
sed -i 's/^Importiert: //' "$work/after.txt"
if cmp -s "$work/before.txt" "$work/after.txt"; then
  pass "the table file holds the same $(wc -l < "$work/after.txt") rows as before"
else
  fail "the rows differ: $(diff "$work/before.txt" "$work/after.txt" | head -n 4)"
fi
finish
