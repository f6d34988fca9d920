#!/usr/bin/env bash
# The CD with both programs, as the pressing plant gets it and a Windows reader sees it:
#  - spieldex.exe carries its icon and its German version information, and autorun.inf
#    (Windows' line ends) offers it with that icon;
#  - the licence folder's Windows part names every library the program links in, with its
#    notice and the LGPL-3 texts, and the CD's index leads there;
#  - the objects in spieldex-neu-binden.tar.xz, linked by its binden.sh with our Qt, give
#    the CD's spieldex.exe byte for byte, so a reader's own Qt goes in the same way;
#  - the image's Joliet names (what Windows reads) are the Rock Ridge names (what Linux
#    reads), both programs among them;
#  - spdexcheck finds no program missing.
# Usage: cd_windows.sh <CD folder> <Qt folder of the Windows build> <spdexcheck> <project>
set -uo pipefail
cd_folder=$1 qt=$2 check=$3 project=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
[ -f "$cd_folder/spieldex.exe" ] || { echo "SKIPPED: no spieldex.exe in $cd_folder"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The UTF-16 text Windows reads from the version resource.
has_utf16() {
  python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
    "$cd_folder/spieldex.exe" "$1"
}
for text in "Spieldex: die Spieletests der Heft-CD" "© Redaktion des Spielemagazins" "spieldex.exe"; do
  has_utf16 "$text" && pass "version information: $text" || fail "the version information lacks \"$text\""
done
x86_64-w64-mingw32-objdump -p "$cd_folder/spieldex.exe" | grep -F "Resource Directory [.rsrc]" >/dev/null \
  && pass "the program has resources" || fail "the program has no resource directory"
if [ "$(head -n 1 "$cd_folder/autorun.inf")" = $'[autorun]\r' ] && grep -q $'^open=spieldex.exe\r$' "$cd_folder/autorun.inf" && grep -q $'^icon=spieldex.exe,0\r$' "$cd_folder/autorun.inf"; then
  pass "autorun.inf opens spieldex.exe with its icon"
else
  fail "autorun.inf: $(od -c "$cd_folder/autorun.inf" | head -n 3)"
fi

licences=$cd_folder/LIZENZEN/Windows
for name in qt6-base sqlite3 icu libpng1.6 zlib mingw-w64-x86-64-dev g++-mingw-w64-x86-64-posix; do
  [ -s "$licences/$name.txt" ] && grep -q "Hinweise:  $name.txt" "$licences/UEBERSICHT.txt" \
    || fail "the Windows licences lack $name"
done
for text in LGPL-3.txt GPL-3.txt; do [ -s "$licences/$text" ] || fail "the Windows licences lack $text"; done
grep -q "Ordner Windows, Datei UEBERSICHT.txt" "$cd_folder/LIZENZEN/UEBERSICHT.txt" \
  && pass "the CD's licence index leads to the Windows part" || fail "the CD's index does not name the Windows part"

tar -C "$work" -xJf "$licences/spieldex-neu-binden.tar.xz" || fail "the relink kit does not unpack"
if sh "$work/spieldex-neu-binden/binden.sh" "$qt" >"$work/relink.log" 2>&1; then
  relinked=$work/spieldex-neu-binden/spieldex.exe
  cmp -s "$relinked" "$cd_folder/spieldex.exe" && pass "the relink kit gives the CD's program byte for byte" \
    || fail "the relinked program differs in $(cmp -l "$relinked" "$cd_folder/spieldex.exe" | wc -l) bytes"
else
  fail "binden.sh failed: $(tail -n 3 "$work/relink.log")"
fi

"$project/scripts/make-cd-image.sh" "$cd_folder" "$work/cd.iso" || fail "no image"
names() { xorriso "$@" -indev "$work/cd.iso" -find / -exec lsdl 2>/dev/null | sed -n "s/^.* '\(\/.*\)'$/\1/p" | sort; }
rock_ridge=$(names -rockridge on)
joliet=$(names -read_fs norock) # Joliet where the image has it, else the bare ISO 9660 names
for name in /spieldex /spieldex.exe /autorun.inf /LIZENZEN/Windows/spieldex-neu-binden.tar.xz; do
  grep -qx "$name" <<<"$rock_ridge" || fail "$name is not on the image"
done
if [ -n "$joliet" ] && [ "$joliet" = "$rock_ridge" ]; then
  pass "Windows sees the $(wc -l <<<"$joliet") names Linux sees"
else
  fail "Joliet and Rock Ridge names differ: $(diff <(echo "$rock_ridge") <(echo "$joliet") | head -n 4 | tr '\n' ' ')"
fi

report=$("$check" "$cd_folder")
grep -q "fehlt: Leser unter" <<<"$report" && fail "spdexcheck finds a program missing" \
  || pass "spdexcheck finds both programs"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
