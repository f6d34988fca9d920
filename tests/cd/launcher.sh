#!/usr/bin/env bash
# The CD's Linux program file, damaged as a scratched disc or a broken copy would damage it:
# the launcher refuses each with one German line (the C library's words at most as a detail
# after it) and exit status 127, and never runs what it unpacked from a damaged file. Skipped where make cd has not built it.
# Usage: launcher.sh <CD folder>
set -uo pipefail
source "$(dirname "$0")/refusal.sh"
program=$1/spieldex
[ -f "$program" ] || { echo "SKIPPED: no CD program $program: make cd lays it out"; exit 77; }
[ "$(tail -c 32 "$program" | head -c 8)" = SPIELDEX ] || { echo "FAIL: $program is not the CD's packed program"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$(stat -c %s "$program")
trailer=$(tail -c 32 "$program")
offset=$((10#${trailer:8:12}))
parts=$((10#${trailer:20:12}))
index_at=$((size - 32 - parts * 24))
first_unpacked=$((10#$(tail -c +$((index_at + 13)) "$program" | head -c 12)))

failures=0
damaged() { # name, expected words, then a command that damages $work/spieldex
  local name=$1 expected=$2
  shift 2
  cp "$program" "$work/spieldex"
  "$@"
  local output code=0
  output=$(cd "$work" && timeout 20 ./spieldex 2>&1 >/dev/null) || code=$?
  check_refusal "$name" "$expected" "$code" "$output"
}
flip_byte() {
  local old
  old=$(od -An -tu1 -j "$1" -N1 "$work/spieldex" | tr -d ' ')
  printf "\\x$(printf %02x $((255 - old)))" | dd of="$work/spieldex" bs=1 seek="$1" conv=notrunc status=none
}
put_trailer() { truncate -s $((size - 32)) "$work/spieldex"; printf '%s' "$1" >>"$work/spieldex"; }
# Puts 12 digits in place of the first part's unpacked size in the index.
put_first_unpacked() { printf '%012d' "$1" | dd of="$work/spieldex" bs=1 seek=$((index_at + 12)) conv=notrunc status=none; }

damaged "no trailer" "kein Programm angehängt" truncate -s $((size - 32)) "$work/spieldex"
damaged "cut short" "beschädigt" bash -c "head -c $((offset + (index_at - offset) / 2)) '$program' >'$work/spieldex' && tail -c $((32 + parts * 24)) '$program' >>'$work/spieldex'"
damaged "a byte of the packed program changed" "beschädigt" flip_byte $((offset + (index_at - offset) / 2))
damaged "trailer not digits" "Anhang unlesbar" put_trailer "SPIELDEXabcdefghijkl$(printf '%012d' "$parts")"
damaged "trailer points past the parts" "Anhang unstimmig" put_trailer "SPIELDEX$(printf '%012d%012d' "$size" "$parts")"
damaged "no parts" "Anhang unstimmig" put_trailer "SPIELDEX$(printf '%012d%012d' "$offset" 0)"
damaged "a part more than the index holds" "beschädigt" put_trailer "SPIELDEX$(printf '%012d%012d' "$offset" $((parts + 1)))"
damaged "a part unpacked smaller than the index says" "beschädigt" put_first_unpacked $((first_unpacked + 4096))
damaged "a part unpacked bigger than the index says" "beschädigt" put_first_unpacked $((first_unpacked / 2))
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
