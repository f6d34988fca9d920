#!/usr/bin/env bash
# Makes the CD's Linux program file: the launcher, then the program without symbols in
# PARTS (4) parts of about equal size, each xz-compressed with the filter for x86 code, then
# an index of the parts and a trailer (see src/launcher/Launcher.c). The launcher unpacks
# the parts side by side, on as many cores as there are.
# Usage: pack-cd-program.sh <launcher> <program> <output>
set -euo pipefail
launcher=$1 program=$2 output=$3
parts=${PARTS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strip --strip-all -o "$work/launcher" "$launcher"
strip --strip-all -o "$work/program" "$program"
size=$(stat -c %s "$work/program")
part_size=$(( (size + parts - 1) / parts ))
# A dictionary as big as a part: all the window a part can use, and no more memory.
dictionary=$(( (part_size + 1048575) / 1048576 ))MiB
# The parts are compressed side by side, one a core.
compress() {
  dd if="$work/program" of="$work/part$1" iflag=skip_bytes,count_bytes skip=$(($1 * part_size)) count="$part_size" \
    bs=1M status=none
  xz --format=xz --check=crc32 --x86 --lzma2=preset=9e,dict="$dictionary" -T1 -c "$work/part$1" > "$work/part$1.xz"
}
pids=()
for i in $(seq 0 $((parts - 1))); do
  compress "$i" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$(nproc)" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
index=
for i in $(seq 0 $((parts - 1))); do
  [ -s "$work/part$i.xz" ] || { echo "pack-cd-program.sh: part $i was not compressed" >&2; exit 1; }
  index+=$(printf '%012d%012d' "$(stat -c %s "$work/part$i.xz")" "$(stat -c %s "$work/part$i")")
done
{
  cat "$work/launcher"
  for i in $(seq 0 $((parts - 1))); do cat "$work/part$i.xz"; done
  printf '%s' "$index"
  printf 'SPIELDEX%012d%012d' "$(stat -c %s "$work/launcher")" "$parts"
} > "$output.part"
chmod 755 "$output.part"
mv "$output.part" "$output"
