#!/usr/bin/env bash
# Makes the CD image the editors send to the pressing plant, with both programs: ISO 9660
# with Rock Ridge (the Linux program keeps its run bit) and Joliet (the names Windows
# reads), volume name SPIELDEX. The files a start reads lie first on the image and together,
# in the order the start reads them (spdexcheck --startdateien), so a drive streams them.
# Usage: make-cd-image.sh [--without-windows] <CD folder> <image file>
#   --without-windows  an image of the Linux program alone (a build without the Windows one)
# SPDEXCHECK names the spdexcheck to ask (by default bin/spdexcheck beside the CD folder).
set -euo pipefail
windows=yes
[ "${1:-}" = --without-windows ] && { windows=no; shift; }
folder=$1
image=$2
[ -x "$folder/spieldex" ] || { echo "no Linux program in $folder: build first" >&2; exit 1; }
[ "$windows" = no ] || [ -f "$folder/spieldex.exe" ] \
  || { echo "no Windows program in $folder: make windows first" >&2; exit 1; }
check=${SPDEXCHECK:-$(dirname "$folder")/bin/spdexcheck}
[ -x "$check" ] || { echo "no spdexcheck at $check" >&2; exit 1; }
start_files=$("$check" --startdateien "$folder") || { echo "spdexcheck cannot name the start's files" >&2; exit 1; }
weights=()
weight=$(wc -l <<<"$start_files")
while read -r file; do
  [ -n "$file" ] || continue
  weights+=(--sort-weight "$weight" "/$file")
  weight=$((weight - 1))
done <<<"$start_files"
rm -f "$image.part"
# Edit mode's lock file (empty, left by an editor's run) is no part of the CD.
xorriso -as mkisofs -quiet -r -J -joliet-long -V SPIELDEX -m .spdex_edit.lock -m '.WEB-neu-*' -m .WEB-alt "${weights[@]}" \
  -o "$image.part" "$folder"
mv "$image.part" "$image"
