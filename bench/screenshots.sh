#!/usr/bin/env bash
# spdexbild beside pngquant and ImageMagick on the same true-colour 640 x 480 scenes (drawn as
# mkdemo draws the demo CD's): wall time, output bytes, and quality against the true-colour
# picture at 320 x 240. Each tool gets every core: spdexbild as one process, the peers through
# xargs -P. pngquant neither scales nor knows the CD, so it gets the scaled pictures spdexbild's
# scaler makes (its time is the quantising and writing alone); ImageMagick scales for itself and
# is measured against its own true-colour scaling.
# Usage: screenshots.sh <build folder>; SCENES sets the number of pictures (default 1000).
# Prints one line per tool: name seconds bytes psnr ssim count.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=${SCENES:-1000}
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/mkdemo" "$work/scenes" --scenes "$count" 2>/dev/null
"$build/bin/mkdemo" "$work/cd" --games 1 --tables-only >/dev/null
"$build/bin/shot_quality" --scale "$work/scenes" "$work/scaled"
cat "$work"/scenes/*.png "$work"/scaled/*.png >/dev/null # all of them in the page cache

seconds() { # command...: runs it, prints its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN {printf "%.2f", ns / 1e9}'
}
bytes() { find "$1" -name '*.png' -printf '%s\n' | awk '{s += $1} END {print s}'; }
report() { # name seconds folder reference
  echo "$1 $2 $(bytes "$3") $("$build/bin/shot_quality" "$4" "$3")"
}

ours() { "$build/bin/spdexbild" --ausgabe "Nr. 2000-01" "$work"/scenes/*.png "$work/cd"; }
report spdexbild "$(seconds ours)" "$work/cd/DATA/200001" "$work/scaled"

mkdir -p "$work/pngquant" "$work/magick" "$work/magick-reference"
pngquant_all() {
  (cd "$work/scaled" && ls | xargs -P "$cores" -n 25 pngquant --force --ext .q.png 256)
}
report_pngquant() {
  local time
  time=$(seconds pngquant_all)
  for f in "$work"/scaled/*.q.png; do mv "$f" "$work/pngquant/$(basename "${f%.q.png}").png"; done
  report pngquant "$time" "$work/pngquant" "$work/scaled"
}
report_pngquant

magick_all() {
  (cd "$work/scenes" && ls | xargs -P "$cores" -I{} convert {} -resize 320x240 -colors 256 "PNG8:$work/magick/{}")
}
time=$(seconds magick_all)
(cd "$work/scenes" && ls | xargs -P "$cores" -I{} convert {} -resize 320x240 "$work/magick-reference/{}")
report ImageMagick "$time" "$work/magick" "$work/magick-reference"
