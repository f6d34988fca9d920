#!/usr/bin/env bash
# A program folder's LIZENZEN folder: its index names every file the folder takes from other
# authors (Qt's translations, the fonts; in the build's own program folder the libraries and
# the platform plugin it brings), each with a version, a licence and a notice file that is
# there; Qt's licence texts and its source notice are there. For the CD's own program, with
# Qt linked in, its part LIZENZEN/Linux names each library it links with its notice, and
# brings what relinks it.
# And the layout refuses a file that belongs to no package, as it must refuse a library
# without a notice.
# Usage: licences.sh <CD folder or the build's own program folder> <source folder>
set -uo pipefail
cd_folder=$1
source_folder=$2
index=$cd_folder/LIZENZEN/UEBERSICHT.txt

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -s "$index" ] || { echo "FAIL: no index $index"; exit 1; }
if [ -d "$cd_folder/lib" ]; then
  carried=$(cd "$cd_folder" && ls lib/* plugins/platforms/* translations/* fonts/*.ttf fonts/*.woff2)
  [ "$(echo "$carried" | wc -l)" -gt 40 ] || fail "the CD folder carries too little to be the real one"
  qt_part=$cd_folder/LIZENZEN
elif [ ! -d "$cd_folder/LIZENZEN/Linux" ]; then
  echo "note: the CD's Linux program is not built (make cd): its part LIZENZEN/Linux is not checked"
  carried=$(cd "$cd_folder" && ls translations/* fonts/*.ttf fonts/*.woff2)
  qt_part=
else
  carried=$(cd "$cd_folder" && ls translations/* fonts/*.ttf fonts/*.woff2)
  qt_part=$cd_folder/LIZENZEN/Linux
  for component in $(grep -E '^(source|package)'$'\t' "$source_folder/cmake/linux-components.txt" | cut -f2); do
    [ -s "$qt_part/$component.txt" ] && grep -q "Hinweise:  $component.txt" "$qt_part/UEBERSICHT.txt" \
      || fail "the Linux part does not name $component with its notice"
  done
  kit=$(tar -tJf "$qt_part/spieldex-neu-binden.tar.xz")
  grep -q 'binden.sh$' <<<"$kit" || fail "the Linux part's relink kit has no binden.sh"
  grep -q "Ordner Linux, Datei UEBERSICHT.txt" "$index" || fail "the index does not point to the Linux part"
fi
named=$(sed -n 's/^  Dateien: *//p' "$index" | tr ',' '\n' | tr -d ' ')
for file in $carried; do
  grep -qxF "$file" <<<"$named" || fail "the index does not name $file"
done

# Every package block has all four lines, and its notice file is on the CD and not empty.
blocks=$(grep -cE '^[a-z0-9][a-z0-9.+-]+, Version [0-9]' "$index")
for label in Dateien Lizenz Hinweise Quelltext; do
  [ "$(grep -cE "^  $label: +[^ ]" "$index")" = "$blocks" ] || fail "not every package has its $label line"
done
for notice in $(sed -n 's/^  Hinweise: *//p' "$index" | sort -u); do
  [ -s "$cd_folder/LIZENZEN/$notice" ] || fail "the notice $notice is missing"
done

if [ -n "$qt_part" ]; then
  for text in LGPL-3.txt GPL-3.txt; do
    grep -q "GNU" "$qt_part/$text" 2>/dev/null || fail "Qt's licence text $text is missing"
  done
  grep -q "apt-get source qt6-base=" "$qt_part/UEBERSICHT.txt" || fail "the index does not say how to get Qt's source"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo stray >"$work/stray.so"
if out=$(cmake -DCD="$work/cd" "-Dcarried_files=$work/stray.so|lib/stray.so" \
    -P "$source_folder/cmake/CdLicences.cmake" 2>&1); then
  fail "a file of no package was laid out without a notice"
elif ! tr -s ' \n' ' ' <<<"$out" | grep -q "belongs to no Debian package"; then
  fail "the refusal does not name the reason: $out"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "ok: $blocks packages, every carried file named with its notice"
