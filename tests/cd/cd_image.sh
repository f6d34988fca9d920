#!/usr/bin/env bash
# The CD image as a reader's machine sees it. Three checks:
#   order     the files a start reads lie first on the image, together, in the order the
#             start reads them, and what a Linux desktop offers is there, the start file
#             runnable (needs no root);
#   loop      the image mounts read-only through a loop device, the program keeps its run
#             bit and the CD's files are all there (root, under Xvfb);
#   isolated  the program runs from the image's files on a read-only mount, in a mount
#             namespace where the system's Qt libraries, Qt plugins and fonts are hidden:
#             its main window shows, its first page is pixel for pixel the page the same
#             CD draws on the full system and the page the build's own program (on Debian's
#             Qt) draws, and every library it loads from outside the CD is one a base
#             desktop system provides (root, under Xvfb).
# Where root, a loop device or a mount namespace is not to be had, the check says why and
# ends with 77, which CTest reports as skipped.
# Usage: cd_image.sh order|loop|isolated <CD folder> <xshot> <base-system list> <the build's program>
set -uo pipefail
mode=$1
cd_folder=$(cd "$2" && pwd)
XSHOT=$3
base_list=$4
build_program=$5
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
skip() { echo "SKIPPED: $*"; exit 77; }

[ -f "$cd_folder/spieldex" ] || skip "the CD's Linux program is not built: make cd lays it out"
[ "$mode" = order ] || [ "$(id -u)" = 0 ] || skip "needs root for a loop device and a mount namespace"
work=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  mountpoint -q "$work/cd" && umount -l "$work/cd"
  rm -rf "$work"
}
trap cleanup EXIT

image_options=()
if [ ! -f "$cd_folder/spieldex.exe" ]; then
  echo "note: the Windows program is not built; the image holds the Linux program alone"
  image_options=(--without-windows)
fi
"$here/../../scripts/make-cd-image.sh" "${image_options[@]}" "$cd_folder" "$work/spieldex-cd.iso" \
  || { echo "FAIL: no image"; exit 1; }
mkdir "$work/cd" "$work/start"

if [ "$mode" = order ]; then
  # Each file's first block and block count on the image, in block order.
  layout=$(xorriso -indev "$work/spieldex-cd.iso" -find / -type f -exec report_lba -- 2>/dev/null \
    | sed -n "s|^File data lba: *[0-9]* *, *\([0-9]*\) *, *\([0-9]*\) *, *[0-9]* *, *'/\(.*\)'\$|\1 \2 \3|p" | sort -n)
  readarray -t start < <("$(dirname "$cd_folder")/bin/spdexcheck" --startdateien "$cd_folder")
  [ "${#start[@]}" -ge 7 ] || fail "too few start files named: ${start[*]}"
  grep -q '^DATA/' <(printf '%s\n' "${start[@]}") || fail "the first page's screenshot is not among the start files"
  readarray -t first < <(head -n "${#start[@]}" <<<"$layout")
  next=
  for i in "${!start[@]}"; do
    read -r lba blocks path <<<"${first[$i]}"
    [ "$path" = "${start[$i]}" ] || { fail "place $((i + 1)) on the image holds $path, not ${start[$i]}"; continue; }
    [ -z "$next" ] || [ "$lba" = "$next" ] || fail "$path does not follow the file before it (block $lba, not $next)"
    next=$((lba + blocks))
  done
  [ "$failures" -eq 0 ] && pass "the ${#start[@]} start files lie first on the image, together and in read order: ${start[*]}"

  # What a Linux desktop finds at the disc's root: the start file runnable by all (Rock
  # Ridge), the disc's name and its icon, a PNG.
  listing=$(xorriso -indev "$work/spieldex-cd.iso" -lsl / 2>/dev/null)
  grep -qE '^-r-xr-xr-x .* '"'"'autorun.sh'"'"'$' <<<"$listing" && pass "autorun.sh is runnable on the image" \
    || fail "autorun.sh is not runnable on the image: $(grep autorun.sh <<<"$listing")"
  xorriso -osirrox on -indev "$work/spieldex-cd.iso" -extract /.xdg-volume-info "$work/volume-info" \
    -extract /.spieldex.png "$work/icon.png" -extract /autorun.sh "$work/start/autorun.sh" >/dev/null 2>&1
  grep -qx "Name=$SPIELDEX_TITLE" "$work/volume-info" 2>/dev/null && pass "the disc is named $SPIELDEX_TITLE" \
    || fail "the disc's name is not $SPIELDEX_TITLE: $(cat "$work/volume-info" 2>&1)"
  icon=$(sed -n 's/^IconFile=//p' "$work/volume-info" 2>/dev/null)
  [ "$icon" = .spieldex.png ] && [ "$(head -c 8 "$work/icon.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] \
    && pass "its icon is the PNG it names" || fail "the icon named ($icon) is no PNG on the image"
  # Started from elsewhere, as a desktop may start it, it runs the program of the disc's own
  # folder with the arguments given (a stand-in for the program says where and with what).
  printf '#!/bin/sh\necho "$(pwd) $*"\n' >"$work/start/spieldex"
  chmod +x "$work/start/spieldex"
  started=$(cd / && sh "$work/start/autorun.sh" /e 2>&1)
  [ "$started" = "$(cd "$work/start" && pwd) /e" ] && pass "autorun.sh starts the disc's program in the disc's folder" \
    || fail "autorun.sh started: $started"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi

# The image read-only through a loop device; where the kernel cannot, its files taken out
# of the image by xorriso, on a read-only bind mount.
mounted_by_loop() {
  mount -o loop,ro -t iso9660 "$work/spieldex-cd.iso" "$work/cd" 2>"$work/mount.err"
}
if [ "$mode" = loop ]; then
  mounted_by_loop || skip "the image cannot be mounted through a loop device here: $(head -n 1 "$work/mount.err")"
  [ -x "$work/cd/spieldex" ] && pass "the program keeps its run bit" || fail "the program lost its run bit"
  missing=$(cd "$cd_folder" && find . -type f | while read -r f; do [ -f "$work/cd/$f" ] || echo "$f"; done | head -n 3)
  [ -z "$missing" ] && pass "every file of the CD folder is on the image" || fail "missing on the image: $missing"
  touch "$work/cd/x" 2>/dev/null && fail "the image is writable" || pass "the image is read-only"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi

unshare -m true 2>/dev/null || skip "no mount namespace can be made here"
if mounted_by_loop; then
  pass "the image is mounted through a loop device"
else
  echo "note: no loop mount of ISO 9660 here ($(head -n 1 "$work/mount.err")); the image's files are taken out by xorriso"
  xorriso -osirrox on -indev "$work/spieldex-cd.iso" -extract / "$work/files" >/dev/null 2>&1 \
    || { echo "FAIL: xorriso could not read the image"; exit 1; }
  mount --bind "$work/files" "$work/cd" && mount -o remount,bind,ro "$work/cd" \
    || skip "no read-only bind mount can be made here"
fi

# The programs' windows: each is waited for by the events it reports (tests/e2e/lib.sh).
fail_count=$failures
source "$here/../e2e/lib.sh"
failures=$fail_count
# Starts the program $2... from / and takes a picture of its main window into $1 once it has
# drawn its first page; the program runs on (program_pid). False if it showed none.
first_page_shot() {
  local shot=$1
  shift
  new_event_log
  (cd / && SPIELDEX_EVENT_LOG=$events exec "$@") >"$work/run.log" 2>&1 &
  program_pid=$!
  pid=$program_pid
  await "painted|$SPIELDEX_TITLE" && window=$(find_window "$SPIELDEX_TITLE") && [ -n "$window" ] \
    && "$XSHOT" "$window" "$shot"
}
end_program() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=; }

# The reference: the CD folder of the build on the full system.
first_page_shot "$work/reference.png" "$cd_folder/spieldex" || { echo "FAIL: the CD folder's program drew no page"; exit 1; }
end_program

# The build's own program, on Debian's Qt, on the same CD's files.
cp -r "$cd_folder" "$work/build-cd"
cp "$build_program" "$work/build-cd/spieldex"
first_page_shot "$work/build.png" "$work/build-cd/spieldex" || { echo "FAIL: the build's program drew no page"; exit 1; }
end_program
if cmp -s "$work/reference.png" "$work/build.png"; then
  pass "the CD's first page is pixel for pixel the page of the build's own program"
else
  fail "the CD's first page differs from the page of the build's own program"
  cp "$work/reference.png" "$work/build.png" "${TMPDIR:-/tmp}/" 2>/dev/null
fi

# The same CD with the system's Qt, its plugins and translations and every font hidden.
qt_libraries=$(ls /usr/lib/x86_64-linux-gnu/libQt6*.so* /usr/lib/libQt6*.so* 2>/dev/null)
qt_plugins=$(ls -d /usr/lib/x86_64-linux-gnu/qt6/plugins /usr/lib/qt6/plugins 2>/dev/null)
font_folders=$(ls -d /usr/share/fonts /usr/local/share/fonts /var/cache/fontconfig \
  "${HOME:-/root}/.fonts" "${HOME:-/root}/.local/share/fonts" "${HOME:-/root}/.cache/fontconfig" 2>/dev/null)
[ -n "$qt_libraries" ] || echo "note: the system has no Qt libraries to hide"
qt_translations=$(ls -d /usr/share/qt6/translations 2>/dev/null)
# The files it opens, to see where Qt's German texts come from (they are read, not mapped).
tracer=()
command -v strace >/dev/null && tracer=(strace -f -qq --seccomp-bpf -e trace=openat -o "$work/opened.log")
export QT_LIBRARIES="$qt_libraries" HIDDEN_FOLDERS="$qt_plugins $qt_translations $font_folders" PROGRAM="$work/cd/spieldex"
if first_page_shot "$work/isolated.png" unshare -m --propagation private bash -c '
  for library in $QT_LIBRARIES; do mount --bind /dev/null "$library" || exit 3; done
  for folder in $HIDDEN_FOLDERS; do mount -t tmpfs -o ro,size=4k empty "$folder" || exit 3; done
  exec "$@" "$PROGRAM"
' - "${tracer[@]}"; then
  pass "the program on the image shows its first page without the system's Qt libraries, plugins and fonts"
else
  fail "the program on the image drew no page without the system's Qt and fonts: $(head -n 3 "$work/run.log")"
  exit 1
fi
if cmp -s "$work/reference.png" "$work/isolated.png"; then
  pass "its first page is pixel for pixel the page drawn on the full system"
else
  fail "its first page differs from the page drawn on the full system"
  cp "$work/reference.png" "$work/isolated.png" "${TMPDIR:-/tmp}/" 2>/dev/null
fi

# What it loaded: from the CD, or from the base system.
program_pid=$(pgrep -P "$pid" -x spieldex || echo "$pid")
loaded=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$program_pid/maps" | sort -u)
from_cd=$(grep -c "^$work/cd/" <<<"$loaded")
outside=$(grep -v "^$work/cd/" <<<"$loaded" | grep -v '^$')
patterns=$(grep -v '^#' "$base_list" | grep -v '^$')
stray=$(while read -r path; do
          [ -n "$path" ] || continue
          basename "$path" | grep -qE "$(paste -sd'|' <<<"$patterns")" || echo "$path"
        done <<<"$outside")
mapped=$(awk '{print $6}' "/proc/$program_pid/maps")
if [ -d "$work/cd/lib" ]; then # the build's own program, with Debian's Qt beside it
  [ "$from_cd" -gt 10 ] && pass "$from_cd libraries come from the CD" || fail "only $from_cd libraries come from the CD"
  own_files=(plugins/platforms/libqxcb.so)
else # the CD's program, with Qt linked in
  [ "$from_cd" -eq 0 ] && pass "no library comes from the CD" || fail "$from_cd libraries come from the CD"
  grep -q 'libQt6' <<<"$loaded" && fail "a Qt library is loaded: $(grep libQt6 <<<"$loaded" | head -n 1)" \
    || pass "no Qt library is loaded"
  own_files=()
fi
for own in "${own_files[@]}"; do
  grep -qx "$work/cd/$own" <<<"$mapped" && pass "$own comes from the CD" || fail "$own is not the CD's"
done
if [ ${#tracer[@]} -gt 0 ]; then
  grep -q "\"$work/cd/translations/qtbase_de.qm.z\", O_RDONLY[^)]*) = [0-9]" "$work/opened.log" \
    && pass "Qt's German texts come from the CD" || fail "Qt's German texts were not read from the CD"
else
  echo "note: without strace, where Qt's German texts come from is not checked"
fi
if [ -z "$stray" ]; then
  pass "the $(grep -c . <<<"$outside") libraries from the system are all base-system libraries: $(xargs -n1 basename <<<"$outside" | paste -sd' ')"
else
  fail "libraries from the system that the CD should bring: $(paste -sd' ' <<<"$stray")"
fi
[ "$failures" -eq 0 ] || exit 1
