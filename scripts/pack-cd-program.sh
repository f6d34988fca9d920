#!/usr/bin/env bash
# Makes the CD's Linux program file: the launcher, then the program without symbols,
# xz-compressed (with the filter for x86 code), then a trailer naming where the compressed
# program starts and how big it is unpacked (see src/launcher/Launcher.c).
# Usage: pack-cd-program.sh <launcher> <program> <output>
set -euo pipefail
launcher=$1 program=$2 output=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strip --strip-all -o "$work/launcher" "$launcher"
strip --strip-all -o "$work/program" "$program"
xz --format=xz --check=crc32 --x86 --lzma2=preset=9e -T1 -c "$work/program" > "$work/program.xz"
{
  cat "$work/launcher" "$work/program.xz"
  printf 'SPIELDEX%012d%012d' "$(stat -c %s "$work/launcher")" "$(stat -c %s "$work/program")"
} > "$output.part"
chmod 755 "$output.part"
mv "$output.part" "$output"
