#!/usr/bin/env bash
# The LGPL-3's offer for the CD's Linux program, which has Qt linked in: the objects in
# LIZENZEN/Linux/spieldex-neu-binden.tar.xz, linked by its binden.sh with our Qt, give the
# CD's spieldex byte for byte, packed as the CD carries it, and unpacked a program that
# runs in its place.
# Usage: relink.sh <CD folder> <CD program build folder>
set -uo pipefail
cd_folder=$1 build=$2
kit=$cd_folder/LIZENZEN/Linux/spieldex-neu-binden.tar.xz
[ -f "$kit" ] || { echo "SKIPPED: no Linux relink kit in $cd_folder: make cd lays it out"; exit 77; }
qt=$(sed -n 's/^SPIELDEX_QT:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -d "$qt" ] || { echo "SKIPPED: the CD program's Qt ($qt) is not there"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -C "$work" -xJf "$kit" || { echo "FAIL: the relink kit does not unpack"; exit 1; }
sh "$work/spieldex-neu-binden/binden.sh" "$qt" >"$work/relink.log" 2>&1 \
  || { echo "FAIL: binden.sh failed: $(tail -n 3 "$work/relink.log")"; exit 1; }
failures=0
if cmp -s "$work/spieldex-neu-binden/spieldex" "$cd_folder/spieldex"; then
  echo "ok: the relink kit gives the CD's program byte for byte"
else
  echo "FAIL: the relinked program differs in $(cmp -l "$work/spieldex-neu-binden/spieldex" "$cd_folder/spieldex" | wc -l) bytes"
  failures=1
fi
if readelf -h "$work/spieldex-neu-binden/spieldex.ungepackt" 2>/dev/null | grep -q 'Type: *EXEC'; then
  echo "ok: spieldex.ungepackt is a program of its own"
else
  echo "FAIL: spieldex.ungepackt is no program"
  failures=1
fi
exit "$failures"
