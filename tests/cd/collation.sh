#!/usr/bin/env bash
# The CD's program sorts with ICU linked in and only the collation data it uses: the sort
# keys of a file of awkward titles (umlauts and their spellings, ß, case, accents composed
# and decomposed, ligatures, other scripts, empty values) are those of the build on the
# system's whole ICU, byte for byte.
# Usage: collation.sh <titles file> <the build's sortorder> <the CD build's sortorder>
set -uo pipefail
titles=$1 system=$2 cd=$3
[ -x "$cd" ] || { echo "SKIPPED: no CD build of sortorder at $cd: make cd builds it"; exit 77; }
expected=$("$system" "$titles" --keys) || { echo "FAIL: the build's sortorder did not run"; exit 1; }
actual=$("$cd" "$titles" --keys) || { echo "FAIL: the CD build's sortorder did not run"; exit 1; }
keys=$(wc -w <<<"$expected")
[ "$keys" -ge "$(wc -l < "$titles")" ] || { echo "FAIL: only $keys keys for $(wc -l < "$titles") lines"; exit 1; }
if [ "$expected" = "$actual" ]; then
  echo "ok: all $keys sort keys the same, byte for byte"
else
  echo "FAIL: the CD build's sort keys differ:"
  diff <(tr ' ' '\n' <<<"$expected") <(tr ' ' '\n' <<<"$actual") | head -n 10
  exit 1
fi
