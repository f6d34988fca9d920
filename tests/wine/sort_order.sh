#!/usr/bin/env bash
# The same file of awkward titles (umlauts and their spellings, ß, case, accents composed and
# decomposed, ligatures, digits, other scripts, empty values, equal titles in other groups)
# through the Linux and the Windows build of the table engine's sort, by title as the page
# and the tips window order and by group then title as the grid's columns do: the orders
# must be the same, and not merely the file's own.
# Usage: sort_order.sh <titles file> <Linux sortorder> <Windows sortorder.exe> <wine-run.sh>
set -uo pipefail
titles=$1 linux=$2 windows=$3 wine_run=$4
[ -x /usr/lib/wine/wine64 ] || { echo "SKIPPED: Wine (wine64) is not installed"; exit 77; }
indexes=("TITEL" "GRUPPE; TITEL")
if ! expected=$("$linux" "$titles" "${indexes[@]}"); then echo "FAIL: the Linux sort did not run"; exit 1; fi
if ! actual=$("$wine_run" "$windows" "Z:$titles" "${indexes[@]}" | tr -d '\r'); then
  echo "FAIL: the Windows sort did not run: $actual"
  exit 1
fi
echo "$expected"
stored=$(seq -s ' ' 1 "$(wc -l < "$titles")")
failures=0
for index in "${indexes[@]}"; do
  l=$(grep -F "$index: " <<<"$expected" | head -n 1)
  w=$(grep -F "$index: " <<<"$actual" | head -n 1)
  if [ "${l#*: }" = "$stored" ]; then
    echo "FAIL: $index: the Linux sort left the file's order"; failures=$((failures + 1))
  elif [ -n "$l" ] && [ "$l" = "$w" ]; then
    echo "ok: $index: the same order on both systems"
  else
    echo "FAIL: $index: Windows gave [${w#*: }]"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
