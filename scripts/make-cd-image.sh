#!/usr/bin/env bash
# Makes the CD image the editors send to the pressing plant, with both programs: ISO 9660
# with Rock Ridge (the Linux program keeps its run bit) and Joliet (the names Windows
# reads), volume name SPIELDEX.
# Usage: make-cd-image.sh [--without-windows] <CD folder> <image file>
#   --without-windows  an image of the Linux program alone (a build without the Windows one)
set -euo pipefail
windows=yes
[ "${1:-}" = --without-windows ] && { windows=no; shift; }
folder=$1
image=$2
[ -x "$folder/spieldex" ] || { echo "no Linux program in $folder: build first" >&2; exit 1; }
[ "$windows" = no ] || [ -f "$folder/spieldex.exe" ] \
  || { echo "no Windows program in $folder: make windows first" >&2; exit 1; }
rm -f "$image.part"
# Edit mode's lock file (empty, left by an editor's run) is no part of the CD.
xorriso -as mkisofs -quiet -r -J -joliet-long -V SPIELDEX -m .spdex_edit.lock -o "$image.part" "$folder"
mv "$image.part" "$image"
